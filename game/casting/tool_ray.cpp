/*
 * Aims the tool at each hit along the line from a reference transform, not along the ray.
 */
#include "game/casting/tool_ray.h"

#include "engine/physics/ray_hit.h"

namespace dabble {

void ToolRay::Reflect(Reflector& r) {
  Tool::Reflect(r);
  r.Field("directionCorrector", directionCorrector, FieldFlags::Required);
}

void ToolRay::OnHit(const Ray&, const RayHit& hit) {
  const Transform* corrector = directionCorrector.Get();
  if (!corrector) return;  // reported by the validation pass
  // Subtracting in this order points from the corrector to the hit; swapped, the direction would
  // be reversed.
  LookRotation(hit.point - corrector->Position());
}

}  // namespace dabble
