/*
 * Turns the object on Execute alone, so it does not follow a camera that moves later.
 */
#include "game/pooling/effect_dynamic_look_at_camera_action.h"

#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"
#include "game/base/camera_brain.h"

namespace dabble {

void EffectDynamicLookAtCameraAction::Execute() {
  const CameraBrain* brain = CameraBrain::Default();
  if (!brain) return;
  const Transform& view = brain->Owner().GetTransform();
  Transform& transform = GetTransform();
  const Vec3 direction = transform.Position() - view.Position();
  // At the camera's own position there is no direction to look along, so the rotation is kept.
  if (SqrMagnitude(direction) == 0.0f) return;
  transform.SetRotation(LookRotation(direction, view.Up()));
}

}  // namespace dabble
