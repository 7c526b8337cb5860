#pragma once
// UITutorialSubPress: the tap demonstration of UITutorialSubTest that ends once the player has
// done what it shows. From Select on it listens to the touch surface (UIManager::Default()'s
// input); the first press that reaches a drawing step (the running level's current step is a
// ControllerCast or derived from it, in process and not completing its path by itself, while
// the process panel takes input) finishes the step: it hides and never shows again, and the
// master may move on to the next step.
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/tutorial/ui_tutorial_sub_test.h"

namespace dabble {

class UIDrag;

class UITutorialSubPress : public UITutorialSubTest {
 public:
  void Select() override;
  void Deselect() override;
  // A finished step stays hidden.
  void Repeat() override;

 protected:
  void OnDestroyed() override;

 private:
  void OnPress(Vec3 position);
  // Whether a press now is delivered to a drawing step in process.
  static bool PressReachesDrawingStep();

  Ref<UIDrag> touch_;  // the surface listened to, between Select and Deselect
};

}  // namespace dabble
