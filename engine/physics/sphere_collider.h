#pragma once
// SphereCollider: a sphere in its object's local space, given by centre and radius; a
// non-uniform scale stretches it into an ellipsoid. A ray whose origin lies inside the sphere
// does not hit it.
#include <memory>

#include "engine/physics/collider.h"

class btSphereShape;

namespace dabble {

class SphereCollider final : public Collider {
 public:
  SphereCollider();
  ~SphereCollider() override;

  const Vec3& Center() const { return center_; }
  float Radius() const { return radius_; }
  void SetCenter(const Vec3& center);
  void SetRadius(float radius);  // its absolute value counts

  void Reflect(Reflector& r) override;

  std::optional<LocalRayHit> CastLocal(const Vec3& origin, const Vec3& direction,
                                       float maxDistance) const override;
  bool LocalBounds(Vec3& min, Vec3& max) const override;

 protected:
  void PrepareGeometry() override;
  btCollisionShape* Shape() override;

 private:
  void Rebuild();

  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  std::unique_ptr<btSphereShape> shape_;
};

}  // namespace dabble
