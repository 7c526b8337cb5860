#pragma once
// Collider: geometry that ray casts can hit, placed by its object's transform (scale included)
// and filtered by its object's layer. It takes part while it is enabled and its object is active
// in the hierarchy: the enable handler registers it with the scene's Physics service and the
// disable handler (which also runs before destruction) takes it out.
//
// Casts are exact in the collider's local space: the ray is carried into it through the inverse
// of the object's local-to-world matrix, so any scale, even non-uniform or mirrored, is honoured.
#include <memory>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/component.h"
#include "engine/math/vec.h"

class btCollisionObject;
class btCollisionShape;

namespace dabble {

// A hit in the collider's local space.
struct LocalRayHit {
  float distance = 0.0f;  // ray parameter: origin + direction * distance
  Vec3 normal{0.0f};      // local space, any length; the caller transforms and normalises it
  Vec2 textureCoord{0.0f};
  int triangleIndex = -1;
};

class Collider : public Component {
 public:
  ~Collider() override;

  // Nearest hit of origin + direction * t for t in [0, maxDistance], all in local space.
  // `direction` need not be unit length; t is measured in units of it.
  virtual std::optional<LocalRayHit> CastLocal(const Vec3& origin, const Vec3& direction,
                                               float maxDistance) const = 0;
  // Bounds of the geometry in local space; false while there is none.
  virtual bool LocalBounds(Vec3& min, Vec3& max) const = 0;

 protected:
  Collider();

  void OnEnabled() final;
  void OnDisabled() final;

  // Builds geometry that the settings describe but that was never built (settings written by a
  // copy); runs just before registration.
  virtual void PrepareGeometry() {}
  // Bullet's view of the geometry in local units; null while there is none.
  virtual btCollisionShape* Shape() = 0;
  // Subclasses call this after their geometry, bounds or shape changed.
  void GeometryChanged();

 private:
  friend class Physics;

  std::unique_ptr<btCollisionObject> body_;
  bool registered_ = false;  // known to Physics
  bool inWorld_ = false;     // in Bullet's world (it has geometry)
  // Placement as last synced; the world bounds follow it.
  glm::mat4 syncedLocalToWorld_{0.0f};
  bool castable_ = false;  // the placement is finite and invertible
  glm::mat3 worldToLocalLinear_{1.0f};
  Vec3 worldOrigin_{0.0f};
};

}  // namespace dabble
