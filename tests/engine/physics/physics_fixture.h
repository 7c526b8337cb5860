#pragma once
// A scene with a quiet log and helpers to place colliders and cast rays.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "tests/support/test_meshes.h"

namespace dabble::test {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { scene.GetLog().ClearSinks(); }

  // A UV quad facing -Z at `position`.
  MeshCollider& AddQuad(const Vec3& position, const std::string& name = "quad",
                        SceneObject* parent = nullptr) {
    SceneObject& object = scene.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    MeshCollider& collider = object.AddComponent<MeshCollider>();
    collider.SetSharedMesh(MakeUvQuad());
    return collider;
  }

  std::optional<RayHit> Cast(const Vec3& origin, const Vec3& direction, float maxDistance = 100.0f,
                             uint32_t mask = Physics::kAllLayers) {
    return scene.Service<Physics>().CastRay(Ray(origin, direction), maxDistance, mask);
  }

  // Straight down +Z onto the plane z = 0 from z = -5.
  std::optional<RayHit> CastAt(float x, float y, uint32_t mask = Physics::kAllLayers) {
    return Cast({x, y, -5.0f}, {0, 0, 1}, 100.0f, mask);
  }

  Scene scene;
};

}  // namespace dabble::test
