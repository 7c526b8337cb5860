/*
 * Starts or stops a referenced particle system on request; each call looks the reference up anew
 * and does nothing when it is empty.
 */
#include "game/pooling/effect_dynamic_particle_action.h"

namespace dabble {

void EffectDynamicParticleAction::Reflect(Reflector& r) {
  r.Field("particle", particle, FieldFlags::Required);
}

void EffectDynamicParticleAction::Execute() {
  if (ParticleSystem* p = particle.Get()) p->Play();
}

void EffectDynamicParticleAction::Stop() {
  if (ParticleSystem* p = particle.Get()) p->Stop(true, ParticleStopBehavior::StopEmitting);
}

}  // namespace dabble
