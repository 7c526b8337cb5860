#include "engine/physics/sphere_collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

namespace dabble {

SphereCollider::SphereCollider() = default;
SphereCollider::~SphereCollider() = default;

void SphereCollider::Reflect(Reflector& r) {
  r.Field("center", center_);
  r.Field("radius", radius_);
}

void SphereCollider::SetCenter(const Vec3& center) {
  center_ = center;
  GeometryChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Rebuild();
}

void SphereCollider::PrepareGeometry() {
  if (!shape_) Rebuild();
}

void SphereCollider::Rebuild() {
  // The old shape stays alive until the world holds the new one.
  auto old = std::move(shape_);
  shape_ = std::make_unique<btSphereShape>(std::abs(radius_));
  GeometryChanged();
}

btCollisionShape* SphereCollider::Shape() { return shape_.get(); }

bool SphereCollider::LocalBounds(Vec3& min, Vec3& max) const {
  const float r = std::abs(radius_);
  min = center_ - Vec3(r);
  max = center_ + Vec3(r);
  return true;
}

std::optional<LocalRayHit> SphereCollider::CastLocal(const Vec3& origin, const Vec3& direction,
                                                     float maxDistance) const {
  // |f + t d|^2 = r^2 with f = origin - centre: a t^2 + 2 b t + c = 0.
  const float r = std::abs(radius_);
  const Vec3 f = origin - center_;
  const float a = glm::dot(direction, direction);
  const float b = glm::dot(f, direction);
  const float c = glm::dot(f, f) - r * r;
  if (c < 0.0f || !(a > 0.0f)) return std::nullopt;  // origin inside, or no direction
  if (b > 0.0f) return std::nullopt;                 // outside and moving away
  const float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return std::nullopt;
  const float t = (-b - std::sqrt(discriminant)) / a;
  if (!(t >= 0.0f && t <= maxDistance)) return std::nullopt;
  LocalRayHit hit;
  hit.distance = t;
  hit.normal = (origin + direction * t) - center_;
  return hit;
}

}  // namespace dabble
