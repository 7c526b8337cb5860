#pragma once
// ToolRay: a tool whose forward axis turns to point from a reference point at the hit.
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/casting/tool.h"

namespace dabble {

class ToolRay : public Tool {
 public:
  // Settings.
  Ref<Transform> directionCorrector;  // the point the tool looks from

  void Reflect(Reflector& r) override;

  // LookRotation(hit point - position of directionCorrector).
  void OnHit(const Ray& ray, const RayHit& hit) override;
};

}  // namespace dabble
