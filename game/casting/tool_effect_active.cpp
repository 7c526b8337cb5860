/*
 * Mirrors the tool's selection into the inherited active state and starts or stops a particle
 * system with it.
 */
#include "game/casting/tool_effect_active.h"

namespace dabble {

void ToolEffectActive::Reflect(Reflector& r) {
  ToolActive::Reflect(r);
  r.Field("effect", effect, FieldFlags::Required);
}

void ToolEffectActive::OnSelect() {
  // The active state changes even when no particle system is set.
  SetIsActive(true);
  if (ParticleSystem* particles = effect.Get()) particles->Play(true);
}

void ToolEffectActive::OnDeselect() {
  SetIsActive(false);
  if (ParticleSystem* particles = effect.Get()) {
    particles->Stop(true, ParticleStopBehavior::StopEmitting);
  }
}

}  // namespace dabble
