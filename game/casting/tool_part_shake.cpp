/*
 * While active, pulls the target toward a fresh random goal around startPos in each late frame.
 */
#include "game/casting/tool_part_shake.h"

#include "engine/core/scene.h"
#include "engine/math/vec.h"
#include "game/base/field_ranges.h"

namespace dabble {

void ToolPartShake::Reflect(Reflector& r) {
  r.Field("tool", tool, FieldFlags::Required);
  r.Field("target", target, FieldFlags::Required);
  r.Field("speed", speed, kSpeedRange);
  r.Field("distance", distance, kLocalPositionRange);
}

void ToolPartShake::OnCreate() {
  // Taken before listening starts, so no shake of this component can have shifted the rest
  // position.
  if (const Transform* t = target.Get()) startPos = t->LocalPosition();
  toolListener_.Listen(tool, *this);
}

void ToolPartShake::OnDestroyed() { toolListener_.Stop(*this); }

void ToolPartShake::OnLateFrame() {
  Transform* t = target.Get();
  if (!isActive || !t) return;
  Scene& scene = GetScene();
  const Vec3 goal = startPos + scene.GetRandom().InsideUnitSphere() * distance;
  // A dt of 0.02 at speed 25 goes half way; the clamp keeps a 0.1 s frame, 2.5 unclamped, from
  // overshooting the goal.
  const float k = Clamp01(scene.GetTime().deltaTime * speed);
  const Vec3 local = t->LocalPosition();
  t->SetLocalPosition(local + (goal - local) * k);
}

}  // namespace dabble
