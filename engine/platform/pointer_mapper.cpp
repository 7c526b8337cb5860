/*
 * Converts mouse and finger reports into pointer events in drawable pixels, returning nothing for
 * reports that would break the down, move, up order. The button flag and the finger map decide
 * which reports pass, and the sizes from SetSizes scale the positions, so it has to be called
 * again whenever the window or drawable changes size.
 */
#include "engine/platform/pointer_mapper.h"

#include <algorithm>

namespace dabble {

void PointerMapper::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // At least 1, since the window sizes are divisors in MousePixels.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
}

glm::vec2 PointerMapper::MousePixels(float x, float y) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  // With a 100 x 200 window on a 200 x 400 drawable, the cursor at (0, 0) gives (1, 399): half a
  // window unit in from the top-left, with y flipped.
  return {(x + 0.5f) * sx, static_cast<float>(pixelHeight_) - (y + 0.5f) * sy};
}

glm::vec2 PointerMapper::TouchPixels(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

std::optional<PointerEvent> PointerMapper::MouseButton(bool pressed, float x, float y) {
  // A repeated press or release changes nothing and is dropped, so downs and ups alternate.
  if (pressed == mouseDown_) return std::nullopt;
  mouseDown_ = pressed;
  return PointerEvent{pressed ? PointerAction::Down : PointerAction::Up, 0, MousePixels(x, y)};
}

std::optional<PointerEvent> PointerMapper::MouseMotion(float x, float y) {
  if (!mouseDown_) return std::nullopt;
  return PointerEvent{PointerAction::Move, 0, MousePixels(x, y)};
}

std::optional<PointerEvent> PointerMapper::Touch(PointerAction action, int64_t fingerId, float x,
                                                 float y) {
  const auto found = fingers_.find(fingerId);
  if (action == PointerAction::Down) {
    if (found != fingers_.end()) return std::nullopt;
    int id = 1;
    // Counts up until no held finger has the id: with 1 and 3 in use, the new finger gets 2.
    for (bool taken = true; taken;) {
      taken = std::any_of(fingers_.begin(), fingers_.end(),
                          [&](const auto& f) { return f.second == id; });
      if (taken) ++id;
    }
    fingers_.emplace(fingerId, id);
    return PointerEvent{action, id, TouchPixels(x, y)};
  }
  if (found == fingers_.end()) return std::nullopt;
  const int id = found->second;
  // Frees the id for the next finger; it was copied above because erasing invalidates the
  // iterator.
  if (action == PointerAction::Up) fingers_.erase(found);
  return PointerEvent{action, id, TouchPixels(x, y)};
}

}  // namespace dabble
