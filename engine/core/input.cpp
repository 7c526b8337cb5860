/*
 * Filters pointer events as they are queued and swaps the queues once a frame, so that readers see
 * one fixed batch while new input gathers for the next.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace dabble {

void Input::PushPointer(const PointerEvent& event) {
  const auto down = std::find(down_.begin(), down_.end(), event.pointerId);
  if (event.action == PointerAction::Down) {
    // A second press of an id already down skips the limit and is still queued below.
    if (down == down_.end()) {
      if (down_.size() >= kMaxPointersDown) {
        ++pendingPressesDropped_;
        return;
      }
      down_.push_back(event.pointerId);
    }
  } else if (down == down_.end()) {
    return;
  } else if (event.action == PointerAction::Up) {
    down_.erase(down);
  }
  pending_.push_back(event);
}

void Input::BeginFrame() {
  frame_.swap(pending_);
  pending_.clear();
  framePressesDropped_ = pendingPressesDropped_;
  pendingPressesDropped_ = 0;
  frameKeys_.swap(pendingKeys_);
  pendingKeys_.clear();
}

bool Input::KeyPressed(int32_t key) const {
  return std::find(frameKeys_.begin(), frameKeys_.end(), key) != frameKeys_.end();
}

}  // namespace dabble
