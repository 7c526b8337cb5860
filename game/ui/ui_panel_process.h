#pragma once
// UIPanelProcess: the in-level panel (UI state Process). It carries the touch surface's finger to
// the current step of the level's step machine (StepTouchRelay), shows the hint that fits the
// current drawing step and hides every shown hint at the first press (also while the panel is
// hidden), offers restart and finish buttons for the current step, and throws its pop-up
// picture each time a drawing step starts to hide.
//
// A drawing step is a ControllerCast or derived from it. Show, also on a panel already shown,
// re-applies hints and buttons for the drawing step current at that moment:
//   self-finishing  buttons invisible and not interactable, the hold hint; the late handler
//                   reveals the buttons at once when the step, still processing, reaches
//                   progress 1
//   otherwise       buttons shown; free drawing (TouchMove): the free hint and the target
//                   picture; else the drawing hint
// A step counts as self-finishing when it has AutoFinish, except a drawing step whose progress
// cannot reach 1 (a paint step in either free mode): hiding its buttons would leave the player
// without a way on. A free decor step does reach 1 once its spots are filled.
//
// Input, buttons and hints reach a step only while a level is known, this panel is enabled
// (shown or fading in) and the machine is running (enabled).
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/base/ui_panel.h"
#include "game/ui/step_touch_relay.h"

namespace dabble {

class CanvasGroup;
class ControllerBase;
class ControllerStateMachine;
class LevelMaster;
class UIButton;
class UIHintDraw;
class UIHintHold;
class UIPopText;
class UITargetImage;

class UIPanelProcess : public UIPanel {
 public:
  // Settings.
  Ref<CanvasGroup> buttonGroup;  // restart and finish; alpha 0 or 1, interactable with it
  Ref<UIButton> restartButton;
  Ref<UIButton> finishButton;
  Ref<UIHintDraw> hintDraw;   // steps that follow a path
  Ref<UIHintHold> hintHold;   // self-finishing steps
  Ref<UIHintDraw> hintFree;   // free drawing
  Ref<UIPopText> popText;     // thrown when a drawing step hides
  Ref<UITargetImage> target;  // the level's picture, slid in for free drawing

  void Reflect(Reflector& r) override;

  void Show(bool animate) override;
  void Hide(bool animate) override;

  bool HasLevel() const { return hasLevel; }
  LevelMaster* Level() const { return levelMaster.Get(); }
  // Whether the panel hides the buttons of `step` until it has reached progress 1.
  static bool IsSelfFinishing(const ControllerBase& step);

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  ControllerStateMachine* Machine() const;
  bool MachineRunning() const;
  // The step that input and buttons reach now, or nullptr.
  ControllerBase* ActiveStep() const;
  void ShowButtons(bool shown);

  void LevelPreLoad(bool had, LevelMaster* previous);
  void LevelLoaded(LevelMaster* level);
  void StepChanged(ControllerBase* step);
  void StepChangeAhead(ControllerBase* step);
  void StepHiding();
  void Press(Vec3 position);
  void Release(Vec3 position);
  void RestartClick();
  void FinishClick();

  bool hasLevel = false;
  Ref<LevelMaster> levelMaster;
  StepTouchRelay relay_{[this] { return ActiveStep(); }};
};

}  // namespace dabble
