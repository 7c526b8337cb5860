#pragma once
// UIButtonSwitchPanel: a button that switches the UI state and the camera state, after doing
// `level` with the level. Next and Restart happen behind the covering transition, at its
// covered moment; Start and None switch at once, within the click. While a click is being
// carried out further clicks do nothing at all, not even OnClickAction; the click's own
// OnClickAction is raised at once, so its sound and bounce start with the press.
#include <cstdint>

#include "engine/core/ref.h"
#include "game/base/ui_state.h"
#include "game/steps/camera_state.h"
#include "game/ui/ui_button.h"

namespace dabble {

// What a panel-switch button does with the level before switching.
enum class LevelManagerAction : int32_t {
  None = 0,
  Start = 1,    // the start-up loading again: the level stored as last played
  Restart = 2,  // reload the current level, as a restart
  Next = 3,     // count the level as completed and load the next one
};

class UIButtonSwitchPanel : public UIButton {
 public:
  // Settings.
  UIState state = UIState::Start;
  CameraState cam = CameraState::Start;
  LevelManagerAction level = LevelManagerAction::None;

  void Reflect(Reflector& r) override;

  // A click is being carried out.
  bool InTransition() const { return inTransition; }

  void Click() override;

 private:
  void SwitchAction();

  bool inTransition = false;
};

}  // namespace dabble
