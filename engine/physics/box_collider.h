#pragma once
// BoxCollider: an axis-aligned box in its object's local space, given by centre and size.
// A ray whose origin lies inside the box does not hit it.
#include <memory>

#include "engine/physics/collider.h"

class btBoxShape;

namespace dabble {

class BoxCollider final : public Collider {
 public:
  BoxCollider();
  ~BoxCollider() override;

  const Vec3& Center() const { return center_; }
  const Vec3& Size() const { return size_; }
  void SetCenter(const Vec3& center);
  void SetSize(const Vec3& size);  // the absolute value of each component counts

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
  Vec3 size_{1.0f};
  std::unique_ptr<btBoxShape> shape_;
};

}  // namespace dabble
