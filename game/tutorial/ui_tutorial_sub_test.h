#pragma once
// UITutorialSubTest: a tutorial step that loops a tap demonstration for as long as it is shown.
// Each loop (1.9 s) the hand takes its rest scale, appears a fifth of the screen height above
// the tap point, fades in (0.2 s), moves down onto the point (0.5 s), clicks (0.5 s), fades out
// (0.2 s) and waits (0.5 s).
//
// The tap point is tapTarget, taken again every time the demonstration starts: a UI element's
// world position (screen pixels on an overlay canvas), or a scene object projected to the
// screen by the camera of CameraBrain::Default(). Positions are those of the cursor's space,
// screen pixels with z = 0.
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"
#include "game/tutorial/ui_tutorial_base.h"

namespace dabble {

class UITutorialSubTest : public UITutorialBase {
 public:
  static constexpr float kFadeTime = 0.2f;
  static constexpr float kMoveTime = 0.5f;
  static constexpr float kClickTime = 0.5f;
  static constexpr float kPauseTime = 0.5f;

  // Settings.
  Ref<dabble::Transform> tapTarget;  // what the hand taps

  void Reflect(Reflector& r) override;

  Vec2 ButtonPosition() const { return buttonPosition; }
  Vec2 CursorOffset() const { return cursorOffset; }

  void Init(UITutorialCursor& tutorialCursor) override;
  bool ShowCondition() override { return true; }
  void Select() override {}
  void Deselect() override {}
  void Show() override;
  void Hide() override;

 protected:
  // Takes the tap point from tapTarget and the entry point above it.
  void Aim();

 private:
  TweenHandle anim;
  Vec2 buttonPosition{0.0f};
  Vec2 cursorOffset{0.0f};
};

}  // namespace dabble
