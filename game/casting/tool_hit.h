#pragma once
// ToolHit: a tool that turns along the ray it works on, or into the hit surface, at a quarter
// of the tuning's rotate speed.
#include "game/casting/tool.h"

namespace dabble {

class ToolHit : public Tool {
 public:
  // Settings.
  bool rotateAlongNormal = false;  // face into the hit surface instead of along the ray

  void Reflect(Reflector& r) override;

  // Turns toward the ray direction (or -normal) by at most toolRotateSpeed * dt * 0.25 degrees.
  void OnHit(const Ray& ray, const RayHit& hit) override;
};

}  // namespace dabble
