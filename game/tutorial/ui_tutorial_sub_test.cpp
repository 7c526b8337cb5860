/*
 * Show aims at the target and builds one endlessly looping tween sequence on the cursor handed to
 * Init; Hide kills that sequence and fades the cursor out instead. The sequence copies the
 * positions Aim computed, so a target that moves while the loop runs is not followed until the
 * next Show.
 */
#include "game/tutorial/ui_tutorial_sub_test.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/base/camera_brain.h"
#include "game/tutorial/ui_tutorial_cursor.h"

namespace dabble {

void UITutorialSubTest::Reflect(Reflector& r) {
  UITutorialBase::Reflect(r);
  r.Field("tapTarget", tapTarget, FieldFlags::Required);
}

void UITutorialSubTest::Init(UITutorialCursor& tutorialCursor) {
  UITutorialBase::Init(tutorialCursor);
  Aim();
}

void UITutorialSubTest::Aim() {
  if (const dabble::Transform* target = tapTarget.Get()) {
    const Vec3 world = target->Position();
    // A RectTransform marks a UI element, whose position is used unprojected. A scene object with
    // no camera to project it leaves buttonPosition at its previous value.
    if (target->Owner().GetComponent<RectTransform>()) {
      buttonPosition = Vec2(world.x, world.y);
    } else if (const CameraBrain* brain = CameraBrain::Default(); brain && brain->Camera()) {
      const Vec3 screen = brain->Camera()->WorldToScreenPoint(world);
      buttonPosition = Vec2(screen.x, screen.y);
    }
  }
  // With a screen 1920 high and the tap point at (540, 600), the entry point is (540, 984).
  cursorOffset = buttonPosition + Vec2(0.0f, GetScene().GetScreen().height / 5.0f);
}

void UITutorialSubTest::Show() {
  UITutorialBase::Show();
  // A second Show would otherwise leave two loops driving the same hand.
  anim.Kill();
  UITutorialCursor* hand = cursor.Get();
  CanvasGroup* group = hand ? hand->CursorImage() : nullptr;
  if (!group) return;  // reported by the validation pass
  Aim();

  TweenManager& tweens = GetScene().Service<TweenManager>();
  // Held as a Ref because the callbacks run on every loop and must find out whether the transform
  // still exists.
  const Ref<dabble::Transform> moved(hand->Transform());
  // Read once, so each loop starts from the same scale whatever the loop before ended with.
  const Vec3 rest = hand->Scale();
  const Vec3 entry(cursorOffset, 0.0f);
  anim = tweens.Sequence();
  anim.AppendCallback([moved, rest] {
        if (dabble::Transform* t = moved.Get()) t->SetLocalScale(rest);
      })
      .AppendCallback([moved, entry] {
        if (dabble::Transform* t = moved.Get()) t->SetPosition(entry);
      })
      .Append(TweenAlpha(tweens, *group, 1.0f, kFadeTime))
      .Append(TweenPosition(tweens, hand->Transform(), Vec3(buttonPosition, 0.0f), kMoveTime))
      .Append(hand->PlayClick(kClickTime))
      .Append(TweenAlpha(tweens, *group, 0.0f, kFadeTime))
      .AppendInterval(kPauseTime)
      .SetLoops(-1)
      .SetTarget(*this);
}

void UITutorialSubTest::Hide() {
  UITutorialBase::Hide();
  // Stops the loop before the fade, as both drive the cursor's alpha.
  anim.Kill();
  if (UITutorialCursor* hand = cursor.Get()) hand->PlayFade(0.0f, kFadeTime);
}

}  // namespace dabble
