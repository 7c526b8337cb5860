/*
 * Events pushed during a frame wait in the pending lists until BeginFrame swaps them in.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace dabble {

void Input::BeginFrame() {
  frame_.swap(pending_);
  pending_.clear();
  frameKeys_.swap(pendingKeys_);
  pendingKeys_.clear();
}

bool Input::KeyPressed(int32_t key) const {
  return std::find(frameKeys_.begin(), frameKeys_.end(), key) != frameKeys_.end();
}

}  // namespace dabble
