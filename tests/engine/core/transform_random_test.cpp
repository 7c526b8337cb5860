/*
 * Checks where transforms land under moved, turned and scaled parents, how reparenting and sibling
 * order behave, and what ranges the random generator keeps. The transform tests set local values
 * in a fresh scene and read the results back. The random test draws from two generators with one
 * seed in step, so one missed draw would break the match.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "tests/support/vec_near.h"

namespace dabble::test {
namespace {

constexpr float kVecTolerance = 1e-5f;

TEST(TransformTest, WorldPlacementThroughParentChain) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent);
  parent.GetTransform().SetLocalPosition({1, 0, 0});
  parent.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  // Scale comes first, then turn, then shift: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then
  // (3, 0, 0).
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // +90 degrees about +Y turns +Z toward +X.
  EXPECT_TRUE(test::VecNear(child.GetTransform().Position(), {3, 0, 0}, kVecTolerance));
  EXPECT_TRUE(test::VecNear(child.GetTransform().Forward(), {1, 0, 0}, kVecTolerance));
  EXPECT_TRUE(test::VecNear(parent.GetTransform().InverseTransformPoint({3, 0, 0}), {0, 0, 1},
                            kVecTolerance));
  // Directions take the rotation only; with the parent's scale of 2 the result would be (2, 0, 0).
  EXPECT_TRUE(
      test::VecNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0}, kVecTolerance));
  child.GetTransform().SetPosition({1, 5, 0});
  EXPECT_TRUE(test::VecNear(child.GetTransform().Position(), {1, 5, 0}, kVecTolerance));
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  Scene scene;
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b");
  SceneObject& c = scene.CreateObject("c");
  b.GetTransform().SetLocalPosition({5, 0, 0});
  c.GetTransform().SetLocalPosition({1, 1, 1});
  // Keeping the world place means the local x becomes 1 - 5 = -4.
  c.GetTransform().SetParent(&b.GetTransform(), true);
  EXPECT_TRUE(test::VecNear(c.GetTransform().Position(), {1, 1, 1}, kVecTolerance));
  EXPECT_TRUE(test::VecNear(c.GetTransform().LocalPosition(), {-4, 1, 1}, kVecTolerance));
  c.GetTransform().SetParent(&a.GetTransform(), false);
  EXPECT_TRUE(test::VecNear(c.GetTransform().LocalPosition(), {-4, 1, 1}, kVecTolerance));
  EXPECT_EQ(c.Parent(), &a);
  EXPECT_EQ(b.ChildCount(), 0u);
  EXPECT_EQ(scene.RootCount(), 2u);
}

TEST(TransformTest, SiblingOrder) {
  Scene scene;
  SceneObject& p = scene.CreateObject("p");
  scene.CreateObject("x", &p);
  scene.CreateObject("y", &p);
  SceneObject& z = scene.CreateObject("z", &p);
  // z was created last, so moving it to index 0 pushes x and y back by one.
  z.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(p.Child(0).Name(), "z");
  EXPECT_EQ(p.Child(1).Name(), "x");
  EXPECT_EQ(z.GetTransform().SiblingIndex(), 0u);
}

TEST(RandomTest, RangesAndSeeds) {
  Random a(7), b(7), c(8);
  bool differs = false;
  bool sawTop = false, sawBottom = false;
  for (int i = 0; i < 20000; ++i) {
    const int x = a.Range(0, 3);
    EXPECT_EQ(x, b.Range(0, 3));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3);
    differs |= x != c.Range(0, 3);
    const float f = a.Range(0.9f, 1.1f);
    // b repeats each draw of a, or their next integers would come from different places in the
    // sequence.
    b.Range(0.9f, 1.1f);
    ASSERT_GE(f, 0.9f);
    ASSERT_LE(f, 1.1f);
    const float v = a.Value();
    b.Value();
    // Each end should be met about 20 times in 20000 draws.
    sawTop |= v > 0.999f;
    sawBottom |= v < 0.001f;
    const glm::vec3 s = a.InsideUnitSphere();
    b.InsideUnitSphere();
    ASSERT_LE(glm::dot(s, s), 1.0f);
    const glm::vec2 d = a.InsideUnitCircle();
    b.InsideUnitCircle();
    ASSERT_LE(glm::dot(d, d), 1.0f);
  }
  EXPECT_TRUE(differs);
  EXPECT_TRUE(sawTop);
  EXPECT_TRUE(sawBottom);
  EXPECT_EQ(a.Range(5, 5), 5);  // empty range
}

}  // namespace
}  // namespace dabble::test
