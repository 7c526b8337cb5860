#pragma once
// AppControl: lets the content end the run, as a player closing the window would (a quit button,
// a bot that has played what it was asked to). The shell reads it after every frame.
#include <optional>

#include "engine/core/scene.h"

namespace dabble {

class AppControl final : public SceneService {
 public:
  explicit AppControl(Scene&) {}

  // Ends the run after the current frame with `exitCode`; the first request stands.
  void RequestQuit(int exitCode = 0) {
    if (!quit_) quit_ = exitCode;
  }
  std::optional<int> QuitRequested() const { return quit_; }

 private:
  std::optional<int> quit_;
};

}  // namespace dabble
