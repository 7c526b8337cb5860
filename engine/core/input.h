#pragma once
// Input: the pointer stream and key presses of the current frame, fed by the platform layer (SDL
// mouse and touch, or a replayed script) and read by the UI event system and by components.
// Positions are pixels of the screen, origin bottom-left, y up.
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

class Input {
 public:
  // Queued for the next frame's pointer routing.
  void PushPointer(const PointerEvent& event) { pending_.push_back(event); }
  void PushKey(int32_t key) { pendingKeys_.push_back(key); }

  // Called by the scene at the start of each frame: the queued events become this frame's.
  void BeginFrame();
  const std::vector<PointerEvent>& FramePointerEvents() const { return frame_; }
  // Whether `key` was pressed this frame (key codes: ASCII for printable keys).
  bool KeyPressed(int32_t key) const;

 private:
  std::vector<PointerEvent> pending_;
  std::vector<PointerEvent> frame_;
  std::vector<int32_t> pendingKeys_;
  std::vector<int32_t> frameKeys_;
};

}  // namespace dabble
