#pragma once
// RayHit: where a ray cast met a collider.
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/physics/collider.h"

namespace dabble {

struct RayHit {
  Vec3 point{0.0f};         // world space
  Vec3 normal{0.0f};        // world space, unit length, facing the ray
  Vec2 textureCoord{0.0f};  // the hit triangle's UVs at the hit point; (0, 0) off meshes
  Ref<Collider> collider;
  float distance = 0.0f;   // from the ray's origin, world units
  int triangleIndex = -1;  // index of the hit triangle in its mesh; -1 off meshes
};

}  // namespace dabble
