#pragma once
// A headless scene with the pool manager registered (created the way content creates it), the
// scene's tween service and physics, a quiet log and a fixed frame time. Registered defaults
// are reset before and after.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "game/base/camera_brain.h"
#include "game/frame/level_manager.h"
#include "game/pooling/effect_dynamic.h"
#include "game/pooling/pool_manager.h"
#include "tests/support/game_services.h"

namespace dabble::test {

class PoolFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.125;  // exact in binary, so deadlines land on frames

  PoolFixture() {
    scene.GetLog().ClearSinks();
    Scene::CreationBatch batch(scene);
    manager = &scene.CreateObject("Pools").AddComponent<PoolManager>();
  }

  // A template tree `name` whose root carries a component T (a pool object kind).
  template <class T>
  T& Template(const std::string& name) {
    return scene.CreateTemplate(name).AddComponent<T>();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) scene.TickWith(kFrame);
  }
  float Now() const { return scene.GetTime().now; }

  PoolManager::Pool* PoolOf(const std::string& key) { return manager->FindPool(key); }

  GameServicesReset defaults;  // outlives the scene
  Scene scene;
  PoolManager* manager = nullptr;
};

// The component behind a pool object as its concrete type, or nullptr.
template <class T>
T* As(PoolManager::IPoolObject* object) {
  return dynamic_cast<T*>(object);
}

}  // namespace dabble::test
