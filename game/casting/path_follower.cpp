/*
 * Splits path following into a request and its execution. Move raises hasMove and hands back the
 * stored position; OnPhysicsStep consumes the flag and refreshes position, velocity and percent.
 */
#include "game/casting/path_follower.h"

#include "engine/core/scene.h"
#include "game/base/field_ranges.h"

namespace dabble {

void PathFollower::Reflect(Reflector& r) {
  r.Field("path", path);
  r.Field("speed", speed, kSpeedRange);
}

void PathFollower::OnFirstFrame() {
  // Enabling comes first because Restart returns early on a disabled follower.
  SetEnabled(static_cast<bool>(path));
  if (path) Restart();
}

Vec3 PathFollower::Move() {
  if (!IsEnabled()) return Vec3(0.0f);
  hasMove = true;
  return position;
}

void PathFollower::Restart() {
  if (!IsEnabled()) return;
  percent = 0;
  velocity = Vec3(0.0f);
  if (const PointPath* p = path.Get()) position = p->Evaluate(0);
}

bool PathFollower::IsNearFinish(float maxPercent) const {
  if (!IsEnabled()) return true;
  // With maxPercent 0.9, a percent of 0.95 gives true, but 1.0 or more gives false again.
  return maxPercent < percent && percent < 1.0f;
}

void PathFollower::OnPhysicsStep() {
  if (!hasMove) return;
  const PointPath* p = path.Get();
  if (!p) return;  // the path went away with its level; nothing to follow
  if (percent <= 1.0f) {
    const Vec3 next = p->Evaluate(percent);
    velocity = next - position;
    position = next;
  } else {
    position = position + velocity;
  }
  percent = percent + speed * p->PathScale() * GetScene().GetTime().fixedDeltaTime;
  hasMove = false;
}

}  // namespace dabble
