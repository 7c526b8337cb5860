/*
 * Exercises HolderDecor, which puts decorations on authored spots when ray hits land near them.
 * The fixture keeps a scene, two templates and a disabled collider; Build wires a new holder to
 * them but leaves Init to the test, so unstarted holders can be checked too. Place then sends a
 * hit through Affect and reads back from Records which spot was filled. The tests go on to cover
 * the fill order and reach, the percentage, placement, hints, clearing and restarting, moving the
 * spots under a bone, and scene validation.
 */
#include "game/decor/holder_decor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/physics/box_collider.h"
#include "tests/support/vec_near.h"

namespace dabble {
namespace {

constexpr float kVecTolerance = 1e-5f;

// A holder whose spots are children of "Spots" at the given world positions, with a hint and a
// decoration template and a collider, on the null devices.
class HolderDecorTest : public ::testing::Test {
 protected:
  HolderDecorTest() {
    scene.GetLog().ClearSinks();
    hintTemplate = &scene.CreateTemplate("Hint");
    hintTemplate->GetTransform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    decorTemplate = &scene.CreateTemplate("Bow");
    collider = &scene.CreateObject("Body").AddComponent<BoxCollider>();
    // Starts disabled so that the tests can see Init switch it on and Clear switch it off again.
    collider->SetEnabled(false);
  }

  // Makes a new holder on each call and points the holder member at it, so Records and Place refer
  // to the latest one. Earlier holders stay in the scene. Init is left to the caller because some
  // tests change or inspect the spots without it.
  HolderDecor& Build(const std::vector<Vec3>& spots) {
    SceneObject& object = scene.CreateObject("Spots");
    holder = &object.AddComponent<HolderDecor>();
    holder->hintTemplate = *hintTemplate;
    for (const Vec3& p : spots) {
      SceneObject& spot = scene.CreateObject("Spot", &object);
      spot.GetTransform().SetPosition(p);
      holder->points.emplace_back(spot.GetTransform());
    }
    holder->SetCollider(collider);
    holder->SetDecorTemplate(decorTemplate);
    return *holder;
  }

  static RayHit HitAt(Vec3 point, Vec3 normal = {0, 0, -1}) {
    RayHit hit;
    hit.point = point;
    hit.normal = normal;
    return hit;
  }

  // Index of the spot holding a decoration that the last call placed, by comparing the count
  // of filled spots before and after.
  int Place(Vec3 point, float radius) {
    // The state has to be copied before Affect runs, since a filled spot looks the same whichever
    // call filled it. The scan below stops at the first newly filled spot, so a second one would
    // show up in DecorCount rather than here.
    std::vector<bool> before;
    for (const auto& r : holder->Records()) before.push_back(r.HasDecor());
    if (!holder->Affect(HitAt(point), radius)) return -1;
    for (size_t i = 0; i < before.size(); ++i) {
      if (!before[i] && holder->Records()[i].HasDecor()) return static_cast<int>(i);
    }
    return -2;  // reported a placement without filling a spot
  }

  Scene scene;
  SceneObject* hintTemplate = nullptr;
  SceneObject* decorTemplate = nullptr;
  BoxCollider* collider = nullptr;
  HolderDecor* holder = nullptr;
};

TEST_F(HolderDecorTest, HitsFillTheFirstFreeSpotWithinReachInAuthoredOrder) {
  // The next float above 0.25, about 0.25000003. Paired with the spot at exactly 0.25, which is
  // exact in binary, it shows that the reach includes its boundary and ends right there.
  const float beyond = std::nextafter(0.25f, 1.0f);
  struct Hit {
    Vec3 point;
    float radius;
    int spot;  // -1: nothing placed
  };
  struct Case {
    const char* name;
    std::vector<Vec3> spots;
    std::vector<Hit> hits;
  };
  // In the first case both spots are within 0.2, and the hit takes spot 0 at 0.15 before the
  // nearer spot 1 at 0.05; the third hit finds both full. In the passing-over case spot 0 at x = 1
  // stays free while hits at the origin fill 1 and 2, then refuse, until a hit at x = 1 takes it.
  const Case cases[] = {
      {"first in order, not nearest",
       {{0.15f, 0, 0}, {0.05f, 0, 0}},
       {{{0, 0, 0}, 0.2f, 0}, {{0, 0, 0}, 0.2f, 1}, {{0, 0, 0}, 0.2f, -1}}},
      {"exactly the radius away", {{0.25f, 0, 0}}, {{{0, 0, 0}, 0.25f, 0}}},
      {"exactly the default radius away", {{0, 0.2f, 0}}, {{{0, 0, 0}, 0.2f, 0}}},
      {"a hair beyond the radius", {{beyond, 0, 0}}, {{{0, 0, 0}, 0.25f, -1}}},
      {"out of reach spots are passed over",
       {{1, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}},
       {{{0, 0, 0}, 0.2f, 1}, {{0, 0, 0}, 0.2f, 2}, {{0, 0, 0}, 0.2f, -1}, {{1, 0, 0}, 0.2f, 0}}},
      {"no spots", {}, {{{0, 0, 0}, 10.0f, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.spots).Init();
    int placed = 0;
    for (const Hit& h : c.hits) {
      EXPECT_EQ(Place(h.point, h.radius), h.spot);
      // Adds one for an expected placement and nothing for -1, so a refused hit must leave
      // DecorCount as it was.
      placed += h.spot >= 0;
      EXPECT_EQ(holder->DecorCount(), placed);
    }
  }
}

TEST_F(HolderDecorTest, PercentIsZeroUntilEverySpotIsFilled) {
  // The spots are 1 apart and the reach is 0.2, so hit i can reach spot i alone.
  Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}).Init();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Place({static_cast<float>(i), 0, 0}, 0.2f), i);
    // No partial credit: three of four spots still read 0, and the fourth makes it jump to 1.
    EXPECT_EQ(holder->Percent(), 0.0f) << i + 1 << " filled";
  }
  ASSERT_EQ(Place({3, 0, 0}, 0.2f), 3);
  EXPECT_EQ(holder->Percent(), 1.0f);
  EXPECT_EQ(Place({3, 0, 0}, 0.2f), -1);
  EXPECT_EQ(holder->Percent(), 1.0f);

  // Zero filled out of zero spots counts as 0, not as complete.
  HolderDecor& empty = Build({});
  empty.Init();
  EXPECT_EQ(empty.Percent(), 0.0f);
}

TEST_F(HolderDecorTest, ADecorationSitsOnItsSpotFacingAlongTheSurfaceNormal) {
  // Unit vectors with y = 0 (0.36 + 0.64 = 1 for the last), so Forward can be compared with the
  // normal directly.
  const Vec3 normals[] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {0.6f, 0, -0.8f}};
  for (const Vec3 n : normals) {
    SCOPED_TRACE(testing::Message() << n.x << "," << n.y << "," << n.z);
    Build({{0.3f, 0.2f, 0.1f}}).Init();
    // The hit lies 0.05 to the side of the spot, which lets the position check below tell the spot
    // from the hit point.
    ASSERT_TRUE(holder->Affect(HitAt({0.35f, 0.2f, 0.1f}, n), 0.2f));
    const HolderDecor::DecorPoint& record = holder->Records()[0];
    SceneObject* decor = record.Decor();
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->Parent(), &record.Point()->Owner());
    EXPECT_EQ(decor->Name(), "Bow");
    // On the spot, not at the hit.
    EXPECT_TRUE(test::VecNear(decor->GetTransform().Position(), {0.3f, 0.2f, 0.1f}, kVecTolerance))
        << "position";
    EXPECT_TRUE(test::VecNear(decor->GetTransform().Forward(), n, kVecTolerance)) << "forward";
    EXPECT_NEAR(decor->GetTransform().Right().y, 0.0f, 1e-5f);  // upright: up in the normal's plane
    // The hint is hidden rather than destroyed, so the record still returns it.
    EXPECT_FALSE(record.Hint()->ActiveSelf());
  }
}

TEST_F(HolderDecorTest, InitGrowsAHintOnEverySpotAndAffectAllHidesThem) {
  Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}).Init();
  EXPECT_TRUE(collider->IsEnabled());
  ASSERT_EQ(holder->Records().size(), 3u);
  for (const auto& record : holder->Records()) {
    SceneObject* hint = record.Hint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Parent(), &record.Point()->Owner());
    EXPECT_EQ(hint->GetTransform().LocalPosition(), Vec3(0.0f, 0.05f, 0.0f));
    EXPECT_EQ(hint->GetTransform().LocalScale(), Vec3(0.1f));
    EXPECT_FALSE(record.HasDecor());
  }
  scene.Tick(10);  // 1/6 s of the 0.35 s growth
  const float midway = holder->Records()[0].Hint()->GetTransform().LocalScale().x;
  EXPECT_GT(midway, 0.1f);
  EXPECT_LT(midway, 1.0f);
  // Makes 22 frames, about 0.367 s, just past the growth time, so the scale must now be exactly 1.
  scene.Tick(12);
  for (const auto& record : holder->Records()) {
    EXPECT_EQ(record.Hint()->GetTransform().LocalScale(), Vec3(1.0f));
  }

  ASSERT_EQ(Place({1, 0, 0}, 0.2f), 1);
  // Spot 1 already lost its hint to its decoration; this call has to hide the other two as well.
  holder->AffectAll();
  for (const auto& record : holder->Records()) EXPECT_FALSE(record.Hint()->ActiveSelf());
  EXPECT_EQ(holder->DecorCount(), 1);  // places nothing
}

TEST_F(HolderDecorTest, ClearDestroysEverythingItMadeAndInitStartsOver) {
  Build({{0, 0, 0}, {1, 0, 0}}).Init();
  ASSERT_EQ(Place({0, 0, 0}, 0.2f), 0);
  ASSERT_EQ(Place({1, 0, 0}, 0.2f), 1);
  // Clear empties Records, so the references are taken beforehand; they turn false once their
  // objects are destroyed.
  const Ref<SceneObject> decor(holder->Records()[0].Decor());
  const Ref<SceneObject> hint(holder->Records()[1].Hint());
  holder->Clear();
  EXPECT_FALSE(decor);
  EXPECT_FALSE(hint);
  EXPECT_TRUE(holder->Records().empty());
  EXPECT_EQ(holder->DecorCount(), 0);
  EXPECT_EQ(holder->Percent(), 0.0f);
  EXPECT_FALSE(collider->IsEnabled());
  // The spots themselves outlive Clear, stripped of their children, which is what lets Init build
  // on them again.
  for (const Ref<Transform>& spot : holder->points) EXPECT_EQ(spot->ChildCount(), 0u);
  EXPECT_FALSE(holder->Affect(HitAt({0, 0, 0}), 0.2f));

  holder->Init();
  EXPECT_TRUE(collider->IsEnabled());
  EXPECT_EQ(Place({1, 0, 0}, 0.2f), 1);
  EXPECT_EQ(holder->DecorCount(), 1);
}

TEST_F(HolderDecorTest, SpotsMoveUnderTheHeadBoneKeepingTheirWorldPlacement) {
  Build({{0.3f, 0.2f, 0.1f}, {-0.4f, 0.5f, 0}});
  // Components run w, x, y, z: w = 0.8 and y = 0.6, a unit quaternion turning about the Y axis.
  holder->points[1]->SetRotation(Quat(0.8f, 0.0f, 0.6f, 0.0f));
  SceneObject& bone = scene.CreateObject("Head");
  // The bone is both moved and turned, so spots that merely kept their local values would end up
  // elsewhere.
  bone.GetTransform().SetPosition({1, 2, 3});
  bone.GetTransform().SetRotation(Quat(0.6f, 0.8f, 0.0f, 0.0f));
  holder->SetHeadBone(&bone.GetTransform());
  EXPECT_TRUE(test::VecNear(holder->points[0]->Position(), {0.3f, 0.2f, 0.1f}, kVecTolerance))
      << "spot 0";
  EXPECT_TRUE(test::VecNear(holder->points[1]->Position(), {-0.4f, 0.5f, 0}, kVecTolerance))
      << "spot 1";
  const Quat r = holder->points[1]->Rotation();
  // The dot product with the original rotation, leaving out its zero x and z terms. The absolute
  // value is needed because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(r.w * 0.8f + r.y * 0.6f), 1.0f, 1e-5f);
  for (const Ref<Transform>& spot : holder->points) EXPECT_EQ(spot->Parent(), &bone.GetTransform());
}

TEST_F(HolderDecorTest, ValidationNamesTheHintTemplateAndEmptySpots) {
  Build({{0, 0, 0}, {1, 0, 0}});
  holder->hintTemplate = nullptr;
  // Entry numbers in the report count from zero, so this one must appear as entry 1.
  holder->points[1] = nullptr;
  const std::string text = ValidateScene(scene).Text();
  EXPECT_NE(text.find("HolderDecor.hintTemplate"), std::string::npos) << text;
  EXPECT_NE(text.find("entry 1 is not set"), std::string::npos) << text;
}

}  // namespace
}  // namespace dabble
