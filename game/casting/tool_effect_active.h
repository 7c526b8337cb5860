#pragma once
// ToolEffectActive: plays a particle system (its children too) while the tool is held; when the
// tool is let go the systems stop emitting and the live particles finish.
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/casting/tool_active.h"

namespace dabble {

class ToolEffectActive : public ToolActive {
 public:
  // Settings.
  Ref<ParticleSystem> effect;

  void Reflect(Reflector& r) override;

  void OnSelect() override;
  void OnDeselect() override;
};

}  // namespace dabble
