#pragma once
// UIPanelFail: the plain panel of UI state Fail. Its button fades it out and moves on to the
// next level behind the transition: a failed level is not replayed.
#include "engine/core/ref.h"
#include "game/base/ui_panel.h"

namespace dabble {

class UIButton;

class UIPanelFail : public UIPanel {
 public:
  // Settings.
  Ref<UIButton> button;

  void Reflect(Reflector& r) override;

  UIButton* Button() const { return button.Get(); }

 protected:
  void OnCreate() override;

 private:
  void Click();
};

}  // namespace dabble
