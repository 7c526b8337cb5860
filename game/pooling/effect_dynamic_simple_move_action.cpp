/*
 * Shifts the object in world space along its current up axis, so turning the object while it moves
 * also bends its path.
 */
#include "game/pooling/effect_dynamic_simple_move_action.h"

#include "engine/core/scene.h"

namespace dabble {

void EffectDynamicSimpleMoveAction::OnLateFrame() {
  Transform& transform = GetTransform();
  transform.SetPosition(transform.Position() +
                        transform.Up() * (speed * GetScene().GetTime().deltaTime));
}

}  // namespace dabble
