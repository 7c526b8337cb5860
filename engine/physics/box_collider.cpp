/*
 * Keeps a box as centre and size, mirrors the size into a Bullet shape, and answers local ray
 * casts by its own slab arithmetic without consulting that shape. Size changes rebuild the shape,
 * while centre changes only announce themselves.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/common.hpp>

namespace dabble {

BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

void BoxCollider::Reflect(Reflector& r) {
  r.Field("center", center_);
  r.Field("size", size_);
}

void BoxCollider::SetCenter(const Vec3& center) {
  // The Bullet shape is built from half extents alone, so a new centre needs no rebuild.
  center_ = center;
  GeometryChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  Rebuild();
}

void BoxCollider::PrepareGeometry() {
  if (!shape_) Rebuild();
}

void BoxCollider::Rebuild() {
  const Vec3 half = glm::abs(size_) * 0.5f;
  // The old shape stays alive until the world holds the new one.
  auto old = std::move(shape_);
  shape_ = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  GeometryChanged();
}

btCollisionShape* BoxCollider::Shape() { return shape_.get(); }

bool BoxCollider::LocalBounds(Vec3& min, Vec3& max) const {
  const Vec3 half = glm::abs(size_) * 0.5f;
  min = center_ - half;
  max = center_ + half;
  return true;
}

std::optional<LocalRayHit> BoxCollider::CastLocal(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance) const {
  Vec3 min, max;
  LocalBounds(min, max);
  // Slabs: the latest entry and the earliest exit over the three axes.
  float entry = -INFINITY;
  float exit = INFINITY;
  int entryAxis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab cannot be divided by its direction; it misses unless the origin
    // lies between the faces, which count as inside.
    if (direction[i] == 0.0f) {
      if (origin[i] < min[i] || origin[i] > max[i]) return std::nullopt;
      continue;
    }
    float near = (min[i] - origin[i]) / direction[i];
    float far = (max[i] - origin[i]) / direction[i];
    if (near > far) std::swap(near, far);
    if (near > entry) {
      entry = near;
      entryAxis = i;
    }
    if (far < exit) exit = far;
  }
  // A negative entry means the box is behind the origin or around it. For a unit box at zero,
  // origin z = -2 and direction z = 1 give entry 1.5, exit 2.5 and normal z = -1.
  if (entryAxis < 0 || !(entry <= exit) || entry < 0.0f || entry > maxDistance) {
    return std::nullopt;
  }
  LocalRayHit hit;
  hit.distance = entry;
  hit.normal[entryAxis] = direction[entryAxis] > 0.0f ? -1.0f : 1.0f;
  return hit;
}

}  // namespace dabble
