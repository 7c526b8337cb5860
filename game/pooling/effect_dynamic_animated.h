#pragma once
// EffectDynamicAnimated: a dynamic effect with a show and hide animation. Handed out, it shows
// itself after starting its actions; Hide only plays the hide animation and leaves the return
// to the pool to the automatic return or a level load.
#include "engine/core/ref.h"
#include "game/pooling/effect_dynamic.h"
#include "game/pooling/effect_dynamic_animation_base.h"

namespace dabble {

class EffectDynamicAnimated : public EffectDynamic {
 public:
  // Settings.
  Ref<EffectDynamicAnimationBase> anim;

  void Reflect(Reflector& r) override;

  void Pop() override;
  void Hide() override;
};

}  // namespace dabble
