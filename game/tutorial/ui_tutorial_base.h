#pragma once
// UITutorialBase: one step of the tutorial, shown by UITutorialMaster with the hand cursor it
// hands over in Init. A step that has been hidden shows itself again timeToRepeat seconds later
// (when canRepeat), checked late in every frame while the step component is enabled.
// A step kind sets isFinished once the player has done what it shows; the master then moves on.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class UITutorialCursor;

class UITutorialBase : public Component {
 public:
  // Settings.
  bool canRepeat = true;
  float timeToRepeat = 5;  // seconds between hiding and showing again

  void Reflect(Reflector& r) override;

  bool IsActive() const { return isActive; }
  bool IsFinished() const { return isFinished; }

  virtual void Init(UITutorialCursor& tutorialCursor);
  // Whether the master may show this step now.
  virtual bool ShowCondition() = 0;
  virtual void Select() = 0;
  virtual void Deselect() = 0;
  virtual void Show();
  virtual void Hide();
  // Shows the step again once it has been hidden for timeToRepeat seconds.
  virtual void Repeat();

 protected:
  UITutorialBase() = default;

  void OnLateFrame() override;
  float Now() const;

  bool isActive = false;
  bool isFinished = false;
  Ref<UITutorialCursor> cursor;
  float nextRepeat = 0;  // game time from which a hidden step may show again
};

}  // namespace dabble
