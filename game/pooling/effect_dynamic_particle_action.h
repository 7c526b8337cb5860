#pragma once
// EffectDynamicParticleAction: plays a particle system while the effect is out; stopping ends
// its emission (child systems too) and lets the live particles finish.
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/pooling/effect_dynamic_action.h"

namespace dabble {

class EffectDynamicParticleAction : public EffectDynamicAction {
 public:
  // Settings.
  Ref<ParticleSystem> particle;

  void Reflect(Reflector& r) override;

  void Execute() override;
  void Stop() override;
};

}  // namespace dabble
