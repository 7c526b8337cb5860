#pragma once
// ToolEffectAction: takes a pooled effect at the spawn point (identity rotation, a pool
// created for it when there is none) each time the tool acts, at most once per pause. Without
// an effect, a spawn point or a pool manager nothing is spawned (validation reports the
// missing references).
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/casting/tool_action.h"
#include "game/pooling/effect_dynamic.h"

namespace dabble {

class ToolEffectAction : public ToolAction {
 public:
  // Settings.
  Ref<EffectDynamic> effect;  // the template of the pooled effect
  Ref<Transform> spawnPoint;

  void Reflect(Reflector& r) override;

  void OnAction() override;
};

}  // namespace dabble
