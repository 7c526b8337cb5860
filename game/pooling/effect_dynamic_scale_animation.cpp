/*
 * Drives the transform's local scale with tweens, one to show and one to hide. Each start kills
 * the tweens already on that transform, so two never write the scale at once. When the hide tween
 * completes it calls finishAction, if one is set, and so hands control back to whoever set it.
 */
#include "game/pooling/effect_dynamic_scale_animation.h"

#include "engine/core/scene.h"
#include "engine/tween/tween_shortcuts.h"

namespace dabble {

void EffectDynamicScaleAnimation::Reflect(Reflector& r) {
  r.Field("hideEase", hideEase);
  r.Field("showEase", showEase);
  r.Field("scaleLimit", scaleLimit);
  r.Field("durationLimit", durationLimit);
}

void EffectDynamicScaleAnimation::PlayShow() {
  Random& random = GetScene().GetRandom();
  const float s = random.Range(scaleLimit.x, scaleLimit.y);
  const float d = random.Range(durationLimit.x, durationLimit.y);
  Transform& transform = GetTransform();
  TweenManager& tweens = GetScene().Service<TweenManager>();
  tweens.KillTarget(transform);
  transform.SetLocalScale(Vec3(0.1f));
  TweenLocalScale(tweens, transform, Vec3(s), d).SetEase(showEase);
}

void EffectDynamicScaleAnimation::PlayHide() {
  const float d = GetScene().GetRandom().Range(1.0f, 1.5f);
  Transform& transform = GetTransform();
  TweenManager& tweens = GetScene().Service<TweenManager>();
  tweens.KillTarget(transform);
  // The tween may complete after this component is gone, so the callback holds a Ref and looks it
  // up again instead of keeping a bare pointer.
  const Ref<EffectDynamicScaleAnimation> self(this);
  TweenLocalScale(tweens, transform, Vec3(0.0f), d).SetEase(hideEase).OnComplete([self] {
    if (EffectDynamicScaleAnimation* animation = self.Get(); animation && animation->finishAction) {
      animation->finishAction();
    }
  });
}

}  // namespace dabble
