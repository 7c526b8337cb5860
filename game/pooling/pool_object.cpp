/*
 * Implements the pool interface on a scene component: it builds the pool key, applies placement to
 * its own transform and listens for the manager's level event. On that event the object pushes
 * itself, and the pool turns away one that is already parked.
 */
#include "game/pooling/pool_object.h"

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/math/rotation.h"

namespace dabble {

void PoolObject::Reflect(Reflector& r) { r.Field("specifier", specifier); }

const std::string& PoolObject::PoolTag() const {
  // The flag covers the first call: an empty specifier would equal the empty cached one and leave
  // the tag unbuilt.
  if (!hasTag_ || tagSpecifier_ != specifier) {
    poolTag_ = ComponentTypeName(*this) + specifier;
    tagSpecifier_ = specifier;
    hasTag_ = true;
  }
  return poolTag_;
}

void PoolObject::SetParent(Transform* parent) { GetTransform().SetParent(parent); }

void PoolObject::SetPosition(Vec3 position) { GetTransform().SetPosition(position); }

void PoolObject::SetRotation(Quat rotation) { GetTransform().SetRotation(rotation); }

void PoolObject::SetScale(Vec3 scale) { GetTransform().SetLocalScale(scale); }

void PoolObject::Push() {
  GetTransform().SetLocalScale(Vec3(1.0f));
  GetTransform().SetRotation(IdentityRotation());
}

void PoolObject::OnCreate() {
  if (PoolManager* manager = PoolManager::Default()) {
    manager->OnLevelPreLoad.Add(this, &PoolObject::LevelPreLoad);
  }
}

// Takes back the subscription made in OnCreate, so the event keeps no handler of a destroyed
// object.
void PoolObject::OnDestroyed() {
  if (PoolManager* manager = PoolManager::Default()) {
    manager->OnLevelPreLoad.Remove(this, &PoolObject::LevelPreLoad);
  }
}

void PoolObject::LevelPreLoad(bool) {
  if (PoolManager* manager = PoolManager::Default()) manager->Push(this, true);
}

}  // namespace dabble
