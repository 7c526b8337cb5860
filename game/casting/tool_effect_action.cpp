/*
 * Spawns a pooled effect when the tool acts, with the inherited timer deciding whether an action
 * counts.
 */
#include "game/casting/tool_effect_action.h"

#include "engine/math/rotation.h"
#include "game/pooling/pool_manager.h"

namespace dabble {

void ToolEffectAction::Reflect(Reflector& r) {
  ToolAction::Reflect(r);
  r.Field("effect", effect, FieldFlags::Required);
  r.Field("spawnPoint", spawnPoint, FieldFlags::Required);
}

void ToolEffectAction::OnAction() {
  if (!CheckTimer()) return;
  EffectDynamic* poolTemplate = effect.Get();
  const Transform* point = spawnPoint.Get();
  PoolManager* pools = PoolManager::Default();
  if (poolTemplate && point && pools) {
    pools->Pop(poolTemplate, point->Position(), IdentityRotation(), true);
  }
  // Runs even when nothing was spawned, so a missing reference or pool manager still uses up the
  // pause.
  RestartTimer();
}

}  // namespace dabble
