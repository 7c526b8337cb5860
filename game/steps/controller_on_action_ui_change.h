#pragma once
// ControllerOnActionUIChange: on its step event, sets the UI manager's state to `toState`.
#include "game/steps/controller_on_action.h"
#include "game/base/ui_state.h"

namespace dabble {

class ControllerOnActionUIChange : public ControllerOnAction {
 public:
  UIState toState = UIState::Start;

  void Reflect(Reflector& r) override;

  void OnFinish() override { Act(); }
  void OnHideHandleEnd() override { Act(); }
  void OnHide() override { Act(); }
  void OnAppearHandleEnd() override { Act(); }
  void OnAppear() override { Act(); }

 protected:
  // The one place every handler leads to: switches the UI state.
  virtual void Act();
};

}  // namespace dabble
