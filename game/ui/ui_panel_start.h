#pragma once
// UIPanelStart: the panel shown before a level begins (UI state Start). It slides the level's
// target picture in, and offers the start button (the panel fades out and the level starts; the
// UI state stays Start until a step changes it) and the skip button (the next level replaces
// this one behind the transition, the panel staying shown throughout).
//
// Skip presses while the panel's own move-on is still under way are ignored, so each press
// skips exactly one level.
#include "engine/core/ref.h"
#include "game/base/ui_panel.h"

namespace dabble {

class UIButton;
class UITargetImage;

class UIPanelStart : public UIPanel {
 public:
  // Settings.
  Ref<UIButton> button;  // start
  Ref<UIButton> skip;
  Ref<UITargetImage> target;

  void Reflect(Reflector& r) override;

  UIButton* Button() const { return button.Get(); }
  bool IsSkipping() const { return skipping_; }

  // Both also slide the picture when the panel is already in that state.
  void Show(bool animate) override;
  void Hide(bool animate) override;

 protected:
  void OnCreate() override;

 private:
  void StartClick();
  void SkipClick();

  bool skipping_ = false;  // a skip's transition has not reached its covered moment yet
};

}  // namespace dabble
