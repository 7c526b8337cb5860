#pragma once
// ControllerOnActionUIChange: on its step event, sets the UI manager's state to `toState`.
#include "game/steps/controller_on_action.h"
#include "game/base/ui_state.h"

namespace dabble {

class ControllerOnActionUIChange : public ControllerOnAction {
 public:
  UIState toState = UIState::Start;

  void Reflect(Reflector& r) override;

 protected:
  void Act() override;
};

}  // namespace dabble
