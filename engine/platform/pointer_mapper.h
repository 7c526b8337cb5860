#pragma once
// PointerMapper: turns the window system's mouse and touch reports into the engine's one pointer
// stream. Output positions are pixels of the drawable, origin bottom-left, y up.
//
// - The mouse is pointer 0. Only the left button makes a pointer: down on press, move while
//   held, up on release (moves without a button held are hover and are dropped). Mouse positions
//   come in window units, top-left origin; the pointer sits at the centre of the pixel under the
//   cursor, scaled to drawable pixels when they differ from window units (high-DPI windows).
// - Each touch finger gets its own pointer id, the smallest free one from 1, held from its down
//   to its up. Touch positions come normalised 0..1 from the top-left of the window and are
//   scaled by the drawable's pixel size. Moves and ups of fingers that were never seen going
//   down are dropped, and so is a second down of a finger already down.
#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/input.h"

namespace dabble {

class PointerMapper {
 public:
  // Window size in window units and the drawable's size in pixels.
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  std::optional<PointerEvent> MouseButton(bool pressed, float x, float y);
  std::optional<PointerEvent> MouseMotion(float x, float y);
  std::optional<PointerEvent> Touch(PointerAction action, int64_t fingerId, float x, float y);

 private:
  glm::vec2 MousePixels(float x, float y) const;
  glm::vec2 TouchPixels(float x, float y) const;

  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool mouseDown_ = false;
  std::map<int64_t, int> fingers_;  // finger id -> pointer id
};

}  // namespace dabble
