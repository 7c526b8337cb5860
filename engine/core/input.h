#pragma once
// Input: the pointer stream and key presses of the current frame, fed by the platform layer (SDL
// mouse and touch, or a replayed script) and read by the UI event system and by components.
// Positions are pixels of the screen, origin bottom-left, y up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace dabble {

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
  PointerAction action = PointerAction::Down;
  int pointerId = 0;
  glm::vec2 position{0.0f};
};

// At most kMaxPointersDown pointers are down at once (a phone has ten fingers): the press of
// another pointer while that many are down is dropped and counted, and so are the moves and the
// release of every pointer that is not down (routing ignores those anyway). A frame thus holds
// the events of at most kMaxPointersDown pointers, however many ids the platform sends, and each
// event is checked against at most that many.
class Input {
 public:
  static constexpr size_t kMaxPointersDown = 10;

  // Queued for the next frame's pointer routing.
  void PushPointer(const PointerEvent& event);
  void PushKey(int32_t key) { pendingKeys_.push_back(key); }

  // Called by the scene at the start of each frame: the queued events become this frame's.
  void BeginFrame();
  const std::vector<PointerEvent>& FramePointerEvents() const { return frame_; }
  // The presses dropped from this frame's events for want of a free pointer.
  size_t FramePressesDropped() const { return framePressesDropped_; }
  // Whether `key` was pressed this frame (key codes: ASCII for printable keys).
  bool KeyPressed(int32_t key) const;

 private:
  std::vector<PointerEvent> pending_;
  std::vector<PointerEvent> frame_;
  std::vector<int> down_;  // pointers pressed and not released, in the queued stream
  size_t pendingPressesDropped_ = 0;
  size_t framePressesDropped_ = 0;
  std::vector<int32_t> pendingKeys_;
  std::vector<int32_t> frameKeys_;
};

}  // namespace dabble
