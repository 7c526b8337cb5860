/*
 * Casts rays into small scenes and checks which collider is reported, at what distance, and with
 * what normal and texture coordinate. Many cases use the fixture's scene with a quad at z = 0 and
 * a ray starting at z = -5, so a hit there has distance 5; tables whose rows need different
 * scenery build a fresh scene per row. Objects are changed between casts with no explicit sync
 * call, so the expectations also require a cast to see the current transform, layer, size and
 * enabled state.
 */
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/physics_fixture.h"

namespace dabble::test {
namespace {

// Both creation orders are run, so an answer decided by insertion order instead of distance fails
// in one of them.
TEST_F(PhysicsTest, NearestOfOverlappingCollidersWins) {
  struct Case {
    const char* what;
    bool nearCreatedFirst;
  };
  for (const Case& c : {Case{"near created first", true}, Case{"far created first", false}}) {
    SCOPED_TRACE(c.what);
    Scene fresh;
    fresh.GetLog().ClearSinks();
    auto add = [&](float z) {
      SceneObject& object = fresh.CreateObject("quad");
      object.GetTransform().SetLocalPosition({0, 0, z});
      MeshCollider& collider = object.AddComponent<MeshCollider>();
      collider.SetSharedMesh(MakeUvQuad());
      return &collider;
    };
    MeshCollider* near = nullptr;
    MeshCollider* far = nullptr;
    if (c.nearCreatedFirst) {
      near = add(1);
      far = add(2);
    } else {
      far = add(2);
      near = add(1);
    }
    // A box straddling both planes but starting behind the near one.
    SceneObject& boxObject = fresh.CreateObject("box");
    boxObject.GetTransform().SetLocalPosition({0, 0, 2});
    // A depth of 1.5 around z = 2 spans 1.25 to 2.75. From z = -5 the near quad is met at distance
    // 6, the box at 6.25 and the far quad at 7. The ray's offset of 0.25 stays within the box's
    // half-width of 0.5.
    boxObject.AddComponent<BoxCollider>().SetSize({1, 1, 1.5f});
    const auto hit = fresh.Service<Physics>().CastRay(Ray({0.25f, 0.25f, -5}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), near);
    EXPECT_FLOAT_EQ(hit->distance, 6.0f);
    // From between the planes, the far quad is nearest (the box holds the origin: no hit).
    const auto inside = fresh.Service<Physics>().CastRay(Ray({0.25f, 0.25f, 1.5f}, {0, 0, 1}));
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->collider.Get(), far);
  }
}

TEST_F(PhysicsTest, LayerMasksPickColliders) {
  MeshCollider& near = AddQuad({0, 0, 0}, "near");
  MeshCollider& far = AddQuad({0, 0, 1}, "far");
  near.Owner().SetLayer(3);
  // Layer 31 uses the top bit of the 32-bit mask, which is why the shifts below start from the
  // unsigned 1u.
  far.Owner().SetLayer(31);
  struct Case {
    uint32_t mask;
    const Collider* expected;
  };
  // Bit n of the mask selects layer n. With both layers selected the nearer quad hides the far
  // one; with only bit 31 the ray passes through the near quad. A mask of zero selects nothing.
  const Case cases[] = {
      {Physics::kAllLayers, &near},    {1u << 3, &near},   {1u << 31, &far},
      {(1u << 3) | (1u << 31), &near}, {1u << 0, nullptr}, {0u, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    const auto hit = CastAt(0.5f, 0.5f, c.mask);
    EXPECT_EQ(hit ? hit->collider.Get() : nullptr, c.expected);
  }
  // A layer change counts from the next cast on.
  near.Owner().SetLayer(5);
  const auto hit = CastAt(0.5f, 0.5f, 1u << 3);
  EXPECT_FALSE(hit);
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNeverHit) {
  SceneObject& parent = scene.CreateObject("parent");
  MeshCollider& near = AddQuad({0, 0, 0}, "near", &parent);
  MeshCollider& far = AddQuad({0, 0, 1}, "far");
  // Turns a miss into null, so each step below can compare against one expected collider.
  auto hitCollider = [&]() -> const Collider* {
    const auto hit = CastAt(0.5f, 0.5f);
    return hit ? hit->collider.Get() : nullptr;
  };
  EXPECT_EQ(hitCollider(), &near);
  near.SetEnabled(false);
  EXPECT_EQ(hitCollider(), &far);
  near.SetEnabled(true);
  EXPECT_EQ(hitCollider(), &near);
  // The collider's own flag stays on here; an inactive parent is enough to take it out of casts.
  parent.SetActive(false);
  EXPECT_EQ(hitCollider(), &far);
  // Disabled while the parent is inactive: reactivating the parent must not switch the collider
  // back on, so the far quad is still the one hit.
  near.SetEnabled(false);
  parent.SetActive(true);
  EXPECT_EQ(hitCollider(), &far);
  near.SetEnabled(true);
  EXPECT_EQ(hitCollider(), &near);
  far.Owner().SetActive(false);
  // Destroys the near quad along with its parent, so the reference `near` must not be used after
  // this line. The far quad is inactive at this point, which leaves nothing to hit.
  scene.DestroyNow(&parent);
  EXPECT_EQ(hitCollider(), nullptr);
  far.Owner().SetActive(true);
  EXPECT_EQ(hitCollider(), &far);
}

TEST_F(PhysicsTest, HitRecordKeepsAWeakReferenceToTheCollider) {
  MeshCollider& quad = AddQuad({0, 0, 0});
  const auto hit = CastAt(0, 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &quad);
  // From here `quad` dangles, so the comparison with its address has to come first. The hit record
  // outlives the collider and then yields null.
  scene.DestroyNow(&quad.Owner());
  EXPECT_EQ(hit->collider.Get(), nullptr);
  EXPECT_FALSE(CastAt(0, 0));
}

TEST_F(PhysicsTest, MovedCollidersAreFollowedFromTheNextCast) {
  MeshCollider& quad = AddQuad({0, 0, 0});
  // Casting before the move matters: a position remembered from this first cast would make the
  // later expectations fail.
  ASSERT_TRUE(CastAt(0.5f, 0.5f));
  quad.GetTransform().SetLocalPosition({5, 0, 3});
  EXPECT_FALSE(CastAt(0.5f, 0.5f));
  // World x = 5.5 is local x = 0.5 on the moved quad, and (0.5 + 1) / 2 gives the texture
  // coordinate 0.75. The distance is 3 - (-5) = 8.
  const auto hit = CastAt(5.5f, 0.5f);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 8.0f);
  EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-6f);
  EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-6f);
}

TEST_F(PhysicsTest, ScaledAndRotatedMeshCollidersMapTheirTextureCoords) {
  struct Case {
    const char* what;
    Vec3 parentScale;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // The mirrored row flips the triangle winding through its negative scale. The last row stretches
  // a child turned by 45 degrees along the parent's x, which shears the quad so that its edges are
  // no longer perpendicular.
  const Case cases[] = {
      {"uniform", Vec3(1), {0, 0, 2}, Quat(1, 0, 0, 0), Vec3(3)},
      {"non-uniform", Vec3(1), {1, 2, 0}, Quat(1, 0, 0, 0), {2, 3, 1}},
      {"mirrored", Vec3(1), {0, 0, 0}, Quat(1, 0, 0, 0), {-2, 1, 1}},
      {"tilted and stretched", Vec3(1), {0, 1, 4}, AngleAxis(30, {1, 0, 0}), {2, 0.5f, 1}},
      {"under a scaled parent", {2, 1, 1}, {0, 0, 1}, AngleAxis(45, {0, 0, 1}), {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene fresh;
    fresh.GetLog().ClearSinks();
    SceneObject& parent = fresh.CreateObject("parent");
    parent.GetTransform().SetLocalScale(c.parentScale);
    SceneObject& object = fresh.CreateObject("quad", &parent);
    object.GetTransform().SetLocalPosition(c.position);
    object.GetTransform().SetLocalRotation(c.rotation);
    object.GetTransform().SetLocalScale(c.scale);
    object.AddComponent<MeshCollider>().SetSharedMesh(MakeUvQuad());
    const Transform& t = object.GetTransform();
    // Three corners of the local -1..1 quad give its two edge directions in world space. The
    // normal is checked against these edges because a normal transformed like a point would tilt
    // under non-uniform scale.
    const Vec3 corner0 = t.TransformPoint({-1, -1, 0});
    const Vec3 edge1 = t.TransformPoint({1, -1, 0}) - corner0;
    const Vec3 edge2 = t.TransformPoint({-1, 1, 0}) - corner0;
    for (Vec2 local : {Vec2(0.5f, 0.5f), Vec2(-0.8f, 0.1f), Vec2(0, 0)}) {
      const Vec3 target = t.TransformPoint({local, 0});
      // The direction is the exact opposite of the origin's offset from the target, so the slanted
      // ray passes through the target whatever the transform.
      const auto hit =
          fresh.Service<Physics>().CastRay(Ray(target + Vec3(0.1f, 0.2f, -6), {-0.1f, -0.2f, 6}));
      ASSERT_TRUE(hit);
      EXPECT_NEAR(glm::length(hit->point - target), 0.0f, 1e-5f);
      // Local -1..1 maps to 0..1, so local x = -0.8 must give 0.1 under every transform.
      EXPECT_NEAR(hit->textureCoord.x, (local.x + 1) / 2, 1e-5f);
      EXPECT_NEAR(hit->textureCoord.y, (local.y + 1) / 2, 1e-5f);
      EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-6f);
      EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(edge1)), 0.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(edge2)), 0.0f, 1e-5f);
      EXPECT_LT(hit->normal.z, 0.0f);  // facing the ray
    }
  }
}

TEST_F(PhysicsTest, InvalidRaysAndDistancesHitNothing) {
  AddQuad({0, 0, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    bool hits;
  };
  // The limit is inclusive: 5 hits and 4.999 misses. A direction of length 7 must still report
  // distance 5 in world units. The tiny direction of 1e-30 squares to zero in float arithmetic and
  // is expected to miss like a zero one.
  const Case cases[] = {
      {"plain", {0, 0, -5}, {0, 0, 1}, 100, true},
      {"unnormalised direction", {0, 0, -5}, {0, 0, 7}, 100, true},
      {"exactly at the limit", {0, 0, -5}, {0, 0, 1}, 5, true},
      {"infinite limit", {0, 0, -5}, {0, 0, 1}, inf, true},
      {"short of the limit", {0, 0, -5}, {0, 0, 1}, 4.999f, false},
      {"zero direction", {0, 0, -5}, {0, 0, 0}, 100, false},
      {"tiny direction", {0, 0, -5}, {0, 0, 1e-30f}, 100, false},
      {"not-a-number direction", {0, 0, -5}, {0, nan, 1}, 100, false},
      {"infinite direction", {0, 0, -5}, {0, 0, inf}, 100, false},
      {"not-a-number origin", {nan, 0, -5}, {0, 0, 1}, 100, false},
      {"zero distance", {0, 0, -5}, {0, 0, 1}, 0, false},
      {"negative distance", {0, 0, -5}, {0, 0, 1}, -1, false},
      {"not-a-number distance", {0, 0, -5}, {0, 0, 1}, nan, false},
      {"pointing away", {0, 0, -5}, {0, 0, -1}, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ray ray;
    ray.origin = c.origin;
    ray.direction = c.direction;  // as given, not through the normalising constructor
    const auto hit = scene.Service<Physics>().CastRay(ray, c.maxDistance);
    EXPECT_EQ(hit.has_value(), c.hits);
    if (hit) {
      EXPECT_FLOAT_EQ(hit->distance, 5.0f);
    }
  }
}

TEST_F(PhysicsTest, RayConstructorNormalisesItsDirection) {
  EXPECT_EQ(Ray({1, 2, 3}, {0, 0, 4}).direction, Vec3(0, 0, 1));
  // A zero direction stays zero instead of becoming not-a-number through a division by its length.
  EXPECT_EQ(Ray({1, 2, 3}, {0, 0, 0}).direction, Vec3(0, 0, 0));
  // GetPoint takes world units along the normalised direction: 3 + 2 * 1 = 5, where the raw
  // direction would give 11.
  EXPECT_EQ(Ray({1, 2, 3}, {0, 0, 4}).GetPoint(2), Vec3(1, 2, 5));
}

TEST_F(PhysicsTest, BoxColliderHitsItsFacesAndNotFromInside) {
  SceneObject& object = scene.CreateObject("box");
  object.GetTransform().SetLocalPosition({0, 0, 5});
  object.GetTransform().SetLocalRotation(AngleAxis(90, {0, 1, 0}));
  BoxCollider& box = object.AddComponent<BoxCollider>();
  box.SetSize({4, 2, 2});  // the long side ends up along world Z
  box.SetCenter({1, 0, 0});
  // Local +X is world -Z after the turn, so the centre sits at z = 4 and the box spans 2..6.
  auto hit = Cast({0, 0, -5}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.0f, 1e-5f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-6f);
  // A box has no triangle to name, so the index is -1 and the texture coordinate stays zero.
  EXPECT_EQ(hit->triangleIndex, -1);
  EXPECT_EQ(hit->textureCoord, Vec2(0, 0));
  // The local depth of 2 now lies along world x, putting the face at x = 1, which is 4 away from x
  // = 5.
  hit = Cast({5, 0.5f, 4}, {-1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.0f, 1e-5f);
  EXPECT_NEAR(hit->normal.x, 1.0f, 1e-6f);
  EXPECT_FALSE(Cast({0, 0, 4}, {0, 0, 1}));       // from inside
  EXPECT_FALSE(Cast({0, 1.01f, -5}, {0, 0, 1}));  // passes above
  // Resizing applies at once.
  box.SetSize({4, 4, 2});
  EXPECT_TRUE(Cast({0, 1.5f, -5}, {0, 0, 1}));
}

TEST_F(PhysicsTest, SphereColliderFollowsItsScale) {
  SceneObject& object = scene.CreateObject("ball");
  object.GetTransform().SetLocalPosition({0, 0, 10});
  SphereCollider& sphere = object.AddComponent<SphereCollider>();
  sphere.SetRadius(1.0f);
  auto hit = Cast({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-5f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-6f);
  // At 0.6 off the axis, the unit sphere's surface lies sqrt(1 - 0.36) = 0.8 before the centre,
  // and the normal is (0.6, 0, -0.8).
  hit = Cast({0.6f, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f - 0.8f, 1e-5f);
  EXPECT_NEAR(hit->normal.x, 0.6f, 1e-5f);
  EXPECT_NEAR(hit->normal.z, -0.8f, 1e-5f);
  EXPECT_FALSE(Cast({0, 0, 10}, {0, 0, 1}));  // from inside
  // Stretched along X into an ellipsoid of half-axes 3, 1, 1.
  object.GetTransform().SetLocalScale({3, 1, 1});
  hit = Cast({-10, 0, 10}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.0f, 1e-5f);
  // 2.5 is within the half-axis of 3 along x, while 1.5 exceeds the 1 along y. A sphere scaled by
  // its largest axis would wrongly be hit by the second ray.
  EXPECT_TRUE(Cast({2.5f, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(Cast({0, 1.5f, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, Gravity2DDefaultsToEarthDownward) {
  Physics& physics = scene.Service<Physics>();
  EXPECT_EQ(physics.Gravity2D(), Vec2(0.0f, -9.81f));
  // The vector replaces the default as a whole, sideways component included.
  physics.SetGravity2D({1, -2});
  EXPECT_EQ(physics.Gravity2D(), Vec2(1, -2));
}

}  // namespace
}  // namespace dabble::test
