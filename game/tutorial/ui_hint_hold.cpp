/*
 * Runs an endless yoyo tween of the target's scale while the hint is shown; Show and Hide defer to
 * UIElement first, then start or kill that tween.
 */
#include "game/tutorial/ui_hint_hold.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/rect_transform.h"

namespace dabble {

void UIHintHold::Reflect(Reflector& r) {
  UIElement::Reflect(r);
  r.Field("target", target, FieldFlags::Required);
  r.Field("idleScale", idleScale);
  r.Field("idleDuration", idleDuration);
  r.Field("idleEase", idleEase);
}

void UIHintHold::Show(bool animate) {
  UIElement::Show(animate);
  CreateAnimation();
}

void UIHintHold::Hide(bool animate) {
  UIElement::Hide(animate);
  anim.Kill();
}

void UIHintHold::CreateAnimation() {
  anim.Kill();
  RectTransform* pulsed = target.Get();
  if (!pulsed) return;  // reported by the validation pass
  Transform& t = pulsed->GetTransform();
  // The rest scale is read only when the target is a different transform from last time; reading
  // it on every show would take a half-pulsed scale, say 1.1, as rest.
  if (rested_.Get() != &t) {
    rested_ = Ref<Transform>(&t);
    restScale_ = t.LocalScale();
  }
  t.SetLocalScale(restScale_);
  anim = TweenLocalScale(GetScene().Service<TweenManager>(), t, Vec3(idleScale), idleDuration)
             .SetEase(idleEase)
             .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace dabble
