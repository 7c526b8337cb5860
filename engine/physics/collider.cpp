/*
 * Ties enabling and disabling to the scene's Physics service, and forwards geometry changes only
 * while registered.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"

namespace dabble {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnabled() {
  // Geometry must be ready before Register, because settings may have arrived without their
  // setters running.
  PrepareGeometry();
  GetScene().Service<Physics>().Register(*this);
}

void Collider::OnDisabled() {
  if (!registered_) return;
  if (Physics* physics = GetScene().FindService<Physics>()) physics->Unregister(*this);
}

void Collider::GeometryChanged() {
  if (!registered_) return;
  if (Physics* physics = GetScene().FindService<Physics>()) physics->Refresh(*this);
}

}  // namespace dabble
