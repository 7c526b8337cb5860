/*
 * Turns the tool's select and deselect events into a momentum that OnLateFrame ramps and applies
 * to the target. Both handlers only set state, and OnLateFrame switches the component off once the
 * spin has faded.
 */
#include "game/casting/tool_part_rotator.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/math/move.h"
#include "engine/math/rotation.h"
#include "game/base/field_ranges.h"

namespace dabble {

void ToolPartRotator::Reflect(Reflector& r) {
  r.Field("tool", tool, FieldFlags::Required);
  r.Field("target", target, FieldFlags::Required);
  r.Field("angular", angular);
  r.Field("riseSpeed", riseSpeed, kSpeedRange);
  r.Field("fadeSpeed", fadeSpeed, kSpeedRange);
  r.Field("axis", axis);
}

void ToolPartRotator::OnSelect() {
  isActive = true;
  SetEnabled(true);
}

void ToolPartRotator::OnDeselect() {
  isActive = false;
  // The fade runs in OnLateFrame, so the component has to be on after a deselect too.
  SetEnabled(true);
}

void ToolPartRotator::OnCreate() { toolListener_.Listen(tool, *this); }

void ToolPartRotator::OnDestroyed() { toolListener_.Stop(*this); }

void ToolPartRotator::OnLateFrame() {
  const float dt = GetScene().GetTime().deltaTime;
  if (isActive) {
    momentum = MoveTowards(momentum, angular, riseSpeed * dt);
  } else if (std::fabs(momentum) <= fadeSpeed * dt) {
    momentum = 0;
    SetEnabled(false);
  } else {
    momentum = MoveTowards(momentum, 0.0f, fadeSpeed * dt);
    if (momentum <= 0.0f) SetEnabled(false);
  }
  if (Transform* t = target.Get()) t->SetRotation(t->Rotation() * AngleAxis(momentum * dt, axis));
}

}  // namespace dabble
