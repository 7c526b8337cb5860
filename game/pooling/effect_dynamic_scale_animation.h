#pragma once
// EffectDynamicScaleAnimation: shows its object by growing it from 0.1 to a random scale in
// scaleLimit (x to y) over a random duration in durationLimit, and hides it by shrinking it to
// 0 over 1 to 1.5 seconds. Each start stops the previous tween of the transform first.
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "game/pooling/effect_dynamic_animation_base.h"

namespace dabble {

class EffectDynamicScaleAnimation : public EffectDynamicAnimationBase {
 public:
  // Settings.
  Ease hideEase = Ease::InBounce;
  Ease showEase = Ease::OutBounce;
  Vec2 scaleLimit{0.9f, 1.1f};
  Vec2 durationLimit{1.0f, 1.5f};

  void Reflect(Reflector& r) override;

  void PlayShow() override;
  void PlayHide() override;
};

}  // namespace dabble
