/*
 * Animates a hand by fading its canvas group and scaling its transform. The press, release and
 * click tweens all compute from the rest scale stored at creation, so interrupting one leaves no
 * drift in the next. They share one tween handle, which each kills first; fades are not kept
 * there, so a new press does not stop a fade.
 */
#include "game/tutorial/ui_tutorial_cursor.h"

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace dabble {

void UITutorialCursor::Reflect(Reflector& r) { r.Field("clickEase", clickEase); }

void UITutorialCursor::Validate(ValidationReport& report) const {
  if (!Owner().GetComponent<CanvasGroup>()) {
    report.Error(*this, "", "needs a CanvasGroup on its object to fade with");
  }
}

void UITutorialCursor::OnCreate() {
  cursorImage = Owner().GetComponent<CanvasGroup>();
  scale = GetTransform().LocalScale();
}

void UITutorialCursor::Hide() {
  if (CanvasGroup* group = cursorImage.Get()) group->alpha = 0.0f;
}

TweenHandle UITutorialCursor::PlayFade(float fade, float fadeTime) {
  CanvasGroup* group = cursorImage.Get();
  // Without a canvas group the caller gets an empty handle.
  if (!group) return {};
  return TweenAlpha(GetScene().Service<TweenManager>(), *group, fade, fadeTime);
}

TweenHandle UITutorialCursor::ScaleTween(float from, float to, float time) {
  const Ref<dabble::Transform> target(GetTransform());
  const Vec3 rest = scale;
  const Vec3 start = rest * from;
  const Vec3 end = rest * to;
  return GetScene()
      .Service<TweenManager>()
      .To(
          [target, start, end](float v) {
            // Halfway from 0.65 to 1 the scale is 0.825 of rest; v is not clamped here, so an ease
            // that overshoots 1 carries the scale past rest.
            if (dabble::Transform* t = target.Get()) t->SetLocalScale(start + (end - start) * v);
          },
          0.0f, 1.0f, time)
      .SetTarget(*this);
}

TweenHandle UITutorialCursor::PlayClick(float clickTime) {
  tween.Kill();
  TweenManager& tweens = GetScene().Service<TweenManager>();
  const Ref<dabble::Transform> target(GetTransform());
  const Vec3 rest = scale;
  TweenHandle release = ScaleTween(kPressedScale, 1.0f, clickTime);
  release.SetEase(clickEase);
  // The closing callback sets the exact rest scale once the release has ended. tween holds the
  // whole sequence, so a later Kill stops both parts.
  tween = tweens.Sequence();
  tween.Append(release)
      .AppendCallback([target, rest] {
        if (dabble::Transform* t = target.Get()) t->SetLocalScale(rest);
      })
      .SetTarget(*this);
  return tween;
}

TweenHandle UITutorialCursor::PlayDown(float time) {
  tween.Kill();
  tween = ScaleTween(1.0f, kPressedScale, time);
  tween.SetEase(Ease::Linear);
  return tween;
}

TweenHandle UITutorialCursor::PlayUp(float time) {
  tween.Kill();
  tween = ScaleTween(kPressedScale, 1.0f, time);
  tween.SetEase(Ease::Linear);
  return tween;
}

}  // namespace dabble
