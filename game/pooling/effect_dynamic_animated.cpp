/*
 * Adds a show animation after the base Pop and replaces Hide with a hide animation; an unset anim
 * plays nothing.
 */
#include "game/pooling/effect_dynamic_animated.h"

namespace dabble {

void EffectDynamicAnimated::Reflect(Reflector& r) {
  EffectDynamic::Reflect(r);
  r.Field("anim", anim, FieldFlags::Required);
}

void EffectDynamicAnimated::Pop() {
  EffectDynamic::Pop();
  if (EffectDynamicAnimationBase* a = anim.Get()) a->PlayShow();
}

void EffectDynamicAnimated::Hide() {
  if (EffectDynamicAnimationBase* a = anim.Get()) a->PlayHide();
}

}  // namespace dabble
