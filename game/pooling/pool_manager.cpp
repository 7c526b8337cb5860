/*
 * Routes objects to pools by their tag and recycles them there. The manager finds the pool, or
 * creates it when asked to, and the pool then parks the object or hands one out. The in-pool flag
 * and the queue change together, which keeps an object from being queued twice. Each queue entry
 * pairs a raw pointer with a weak life token, because an object may be destroyed while it waits.
 */
#include "game/pooling/pool_manager.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"

namespace dabble {

// ---- Pool -----------------------------------------------------------------------------------

PoolManager::Pool::Pool(dabble::SceneObject& templateObject, Transform& root)
    : templateObject_(templateObject), root(root) {}

bool PoolManager::Pool::Push(IPoolObject& poolObject) {
  if (poolObject.InPool()) return false;
  AddPoolObject(poolObject, Vec3(0.0f), IdentityRotation());
  return true;
}

PoolManager::IPoolObject* PoolManager::Pool::Pop(Vec3 position, Quat rotation) {
  // GetPoolObject drops the destroyed objects first and fails only when none is left parked.
  if (IPoolObject* parked = GetPoolObject(position, rotation)) return parked;
  return CreatePoolObject(position, rotation);
}

void PoolManager::Pool::AddPoolObject(IPoolObject& poolObject, Vec3 position, Quat rotation) {
  poolObject.SetInPool(true);
  poolObject.SceneObject().SetActive(false);
  poolObject.SetParent(root.Get());
  // Set after SetParent, so the world position and rotation hold whatever reparenting does to the
  // transform.
  poolObject.SetPosition(position);
  poolObject.SetRotation(rotation);
  poolObject.Push();
  // Once the component's token expires, the raw pointer beside it must not be used.
  objects.push_back({&poolObject, poolObject.PoolComponent().LifeToken()});
}

PoolManager::IPoolObject* PoolManager::Pool::GetPoolObject(Vec3 position, Quat rotation) {
  // Has to come before the front entry is used, since its pointer may belong to a destroyed
  // object.
  DropDestroyed();
  if (objects.empty()) return nullptr;
  IPoolObject& poolObject = *objects.front().object;
  objects.pop_front();
  // Without this, a later Push would refuse the object as already parked.
  poolObject.SetInPool(false);
  poolObject.SetPosition(position);
  poolObject.SetRotation(rotation);
  poolObject.Pop();
  poolObject.SceneObject().SetActive(true);
  return &poolObject;
}

PoolManager::IPoolObject* PoolManager::Pool::CreatePoolObject(Vec3 position, Quat rotation) {
  dabble::SceneObject* source = templateObject_.Get();
  Transform* parent = root.Get();
  if (!source || !parent) return nullptr;
  Scene& scene = parent->Owner().GetScene();
  dabble::SceneObject* copy = scene.Copy(source, &parent->Owner(), position, rotation);
  if (!copy) return nullptr;
  copy->SetName(copy->Name() + std::to_string(copy->InstanceId()));
  IPoolObject* poolObject = copy->GetComponent<IPoolObject>();
  // A copy without a pool object could not be handed out or parked, so it is destroyed instead of
  // staying in the scene.
  if (!poolObject) {
    scene.DestroyNow(copy);
    return nullptr;
  }
  poolObject->SetInPool(false);
  poolObject->Pop();
  copy->SetActive(true);
  return poolObject;
}

// Stops at the first live entry: with a live A ahead of a destroyed B, B stays queued, and counts
// in ParkedCount, until A has been handed out.
void PoolManager::Pool::DropDestroyed() {
  while (!objects.empty() && objects.front().life.expired()) objects.pop_front();
}

// ---- PoolManager ----------------------------------------------------------------------------

bool PoolManager::AddPool(IPoolObject* poolTemplate) {
  if (!poolTemplate) return false;
  std::string key = poolTemplate->PoolTag();  // a copy: it moves into the map
  if (key.empty() || pools.contains(key)) return false;
  dabble::SceneObject& root = GetScene().CreateObject(key, &Owner());
  pools.emplace(std::move(key), Pool(poolTemplate->SceneObject(), root.GetTransform()));
  return true;
}

PoolManager::Pool* PoolManager::FindPool(std::string_view key) {
  const auto it = pools.find(key);
  return it == pools.end() ? nullptr : &it->second;
}

PoolManager::IPoolObject* PoolManager::Pop(IPoolObject* poolTemplate, Vec3 position, Quat rotation,
                                           bool addPoolOnFailure) {
  if (!poolTemplate) return nullptr;
  if (Pool* pool = FindPool(poolTemplate->PoolTag())) return pool->Pop(position, rotation);
  if (addPoolOnFailure && AddPool(poolTemplate)) {
    // The retry passes false and finds the pool just added under the same key, so the recursion
    // ends after one step.
    return Pop(poolTemplate, position, rotation, false);
  }
  return nullptr;
}

void PoolManager::Push(IPoolObject* poolObject, bool addPoolOnFailure) {
  if (!poolObject) return;
  if (Pool* pool = FindPool(poolObject->PoolTag())) {
    pool->Push(*poolObject);
    return;
  }
  // The returned object itself becomes the new pool's template and is then parked as its first
  // entry.
  if (addPoolOnFailure && AddPool(poolObject)) {
    Push(poolObject, false);
    return;
  }
  poolObject->SceneObject().SetActive(false);
  poolObject->Push();
}

}  // namespace dabble
