#pragma once
// GameCameraReset: content glue of the game scene. Each time the level manager has loaded a
// level it sets the camera system's state back to Start (selecting the start view), so that the
// level's end, which sets the state to Win, selects the win view again on every level: setting
// a state that is already current selects nothing, and nothing else in the level flow leaves
// Win once the first level has ended. The first load finds the state at Start and changes
// nothing.
#include "engine/core/component.h"

namespace dabble {

class LevelMaster;

class GameCameraReset final : public Component {
 public:
  void Reflect(Reflector&) override {}

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void LevelLoaded(LevelMaster* level);
};

}  // namespace dabble
