#pragma once
// PoolManager: the scene-wide service that reuses short-lived scene objects instead of
// destroying and re-creating them. It keeps one Pool per kind of object, keyed by the object's
// PoolTag (its concrete component class name followed directly by its specifier, e.g.
// "EffectDynamicbase"). A pool is created on the first request for, or the first return of, an
// object of its kind; its root is a new child of the manager's object named by the key, and
// every object of the pool, parked or handed out, lives under that root.
//
// A pool parks objects in first-in first-out order, copies its template whenever none is
// parked, and never shrinks. Parked objects are inactive, at the world origin with identity
// rotation. Objects destroyed while parked are dropped from the queue when reached.
//
// Before a level is replaced the level flow calls LevelPreLoad, whose OnLevelPreLoad event every
// PoolObject listens to: each one returns itself, so nothing of the old level stays out.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "game/base/singleton.h"

namespace dabble {

class PoolManager final : public Singleton<PoolManager> {
 public:
  // An object that can live in a pool.
  class IPoolObject {
   public:
    virtual ~IPoolObject() = default;

    virtual const std::string& Specifier() const = 0;
    virtual const std::string& PoolTag() const = 0;
    virtual bool InPool() const = 0;
    virtual void SetInPool(bool value) = 0;
    virtual dabble::SceneObject& SceneObject() const = 0;
    virtual void SetParent(Transform* parent) = 0;
    virtual void SetPosition(Vec3 position) = 0;  // world
    virtual void SetRotation(Quat rotation) = 0;  // world
    virtual void SetScale(Vec3 scale) = 0;        // local
    // Called when the object is handed out (before it is activated) and parked (after it is
    // deactivated).
    virtual void Pop() = 0;
    virtual void Push() = 0;
    // The component behind the interface; pools watch its life.
    virtual const Component& PoolComponent() const = 0;
  };

  class Pool {
   public:
    Pool(dabble::SceneObject& templateObject, Transform& root);

    // Parks the object; false when it is parked already (it is never queued twice).
    bool Push(IPoolObject& poolObject);
    // The first parked object, or a new copy of the template when none is parked; nullptr
    // when the template is gone.
    IPoolObject* Pop(Vec3 position, Quat rotation);
    // In order: InPool, deactivate, under the root, placed, its Push(), queued last.
    void AddPoolObject(IPoolObject& poolObject, Vec3 position, Quat rotation);
    // Takes the first parked object: placed, its Pop(), activated. It stays under the root.
    IPoolObject* GetPoolObject(Vec3 position, Quat rotation);
    // Copies the template under the root at the place, names the copy after the template
    // followed by its instance id, and hands it out (Pop(), activated). nullptr when the
    // template is gone or its copy carries no pool object.
    IPoolObject* CreatePoolObject(Vec3 position, Quat rotation);

    size_t ParkedCount() const { return objects.size(); }
    Transform* Root() const { return root.Get(); }
    dabble::SceneObject* Template() const { return templateObject_.Get(); }

   private:
    struct Parked {
      IPoolObject* object;
      std::weak_ptr<const void> life;  // of its component
    };
    // Drops parked objects that have been destroyed from the front of the queue.
    void DropDestroyed();

    std::deque<Parked> objects;
    Ref<dabble::SceneObject> templateObject_;  // "template" is a keyword
    Ref<Transform> root;
  };

  // Pools by key, created empty with the component.
  std::map<std::string, Pool, std::less<>> pools;

  // Raised by LevelPreLoad with whether a level was loaded before.
  Event<bool> OnLevelPreLoad;

  // Creates the pool of the template's kind; false when the template is empty, its key is
  // empty or a pool of that key exists.
  bool AddPool(IPoolObject* poolTemplate);
  // An object of the template's kind placed at position and rotation, from its pool (created
  // when there is none and addPoolOnFailure is set); nullptr when there is no pool.
  IPoolObject* Pop(IPoolObject* poolTemplate, Vec3 position, Quat rotation, bool addPoolOnFailure);
  // Parks the object in its pool. Without a pool (and none may be created, or none can) the
  // object is deactivated and reset through its Push() without being parked.
  void Push(IPoolObject* poolObject, bool addPoolOnFailure);

  // The pool of that key, or nullptr.
  Pool* FindPool(std::string_view key);

  // The level flow calls this before it replaces the level; raises OnLevelPreLoad.
  void LevelPreLoad(bool hadLevel) { OnLevelPreLoad.Raise(hadLevel); }
};

}  // namespace dabble
