#pragma once
// PoolObject: the standard pooled scene component. Its pool key is its concrete class name
// followed by `specifier`. It listens to the pool manager's OnLevelPreLoad from its creation
// handler to its destroy handler and then returns itself to its pool (creating the pool when
// there is none), so no object handed out during a level stays out across a level load.
//
// Pop() does nothing; Push() resets the local scale to 1 and the world rotation to identity.
// Subclasses extend both.
#include <string>

#include "engine/core/component.h"
#include "game/pooling/pool_manager.h"

namespace dabble {

class PoolObject : public Component, public PoolManager::IPoolObject {
 public:
  // Settings.
  std::string specifier = "base";

  void Reflect(Reflector& r) override;

  const std::string& Specifier() const override { return specifier; }
  // Built once, and again only when the specifier has changed.
  const std::string& PoolTag() const override;
  bool InPool() const override { return inPool; }
  void SetInPool(bool value) override { inPool = value; }
  dabble::SceneObject& SceneObject() const override { return Owner(); }
  void SetParent(Transform* parent) override;
  void SetPosition(Vec3 position) override;
  void SetRotation(Quat rotation) override;
  void SetScale(Vec3 scale) override;
  void Pop() override {}
  void Push() override;
  const Component& PoolComponent() const override { return *this; }

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void LevelPreLoad(bool hadLevel);

  bool inPool = false;
  mutable std::string poolTag_;
  mutable std::string tagSpecifier_;  // the specifier poolTag was built with
  mutable bool hasTag_ = false;
};

}  // namespace dabble
