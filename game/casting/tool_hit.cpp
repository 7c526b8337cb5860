/*
 * Turns the tool by a limited step per hit, so it eases toward its direction over several hits.
 */
#include "game/casting/tool_hit.h"

#include "engine/physics/ray_hit.h"
#include "game/base/game_data.h"

namespace dabble {

void ToolHit::Reflect(Reflector& r) {
  Tool::Reflect(r);
  r.Field("rotateAlongNormal", rotateAlongNormal);
}

void ToolHit::OnHit(const Ray& ray, const RayHit& hit) {
  const Vec3 direction = rotateAlongNormal ? -hit.normal : ray.direction;
  // With a rotate speed of 360 and a 0.02 s frame the step is 360 * 0.02 * 0.25 = 1.8 degrees.
  TurnToward(direction, Tuning().toolRotateSpeed * FrameTime() * 0.25f);
}

}  // namespace dabble
