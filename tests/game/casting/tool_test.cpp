/*
 * Checks the tool's own events, moves and turns without any step around it. A test sets a speed in
 * the shared tuning asset where it matters, fixes the frame time with FrameTime, calls the tool
 * and reads back its transform. FrameTime has to come before the call, since the tool reads the
 * time of the last frame; repeated calls without a new frame each use that same time again.
 */
#include "game/casting/tool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/rotation.h"
#include "engine/physics/ray_hit.h"
#include "game/casting/tool_hit.h"
#include "game/casting/tool_ray.h"
#include "tests/game/casting/tool_fixture.h"

namespace dabble {
namespace {

const Vec3 kForward(0, 0, 1);
const Vec3 kRight(1, 0, 0);

class ToolTest : public test::ToolFixture {
 protected:
  ToolTest() {
    SceneObject& object = scene.CreateObject("Brush");
    tool = &object.AddComponent<ToolHit>();
    tip = &scene.CreateObject("Tip", &object);
    // The tip sits half a unit ahead of the tool, so a Center taken from the tool's own position
    // would give a different result.
    tip->GetTransform().SetLocalPosition({0, 0, 0.5f});
    tool->origin = tip->GetTransform();
    tool->OnSelect.Add([this] { journal.push_back("select"); });
    tool->OnDeselect.Add([this] { journal.push_back("deselect"); });
    tool->OnAction.Add([this] { journal.push_back("action"); });
  }
  Transform& T() { return tool->GetTransform(); }

  ToolHit* tool = nullptr;
  SceneObject* tip = nullptr;
  std::vector<std::string> journal;
};

TEST_F(ToolTest, SelectAndDeselectRaiseOnlyOnAChange) {
  tool->Deselect();
  EXPECT_TRUE(journal.empty());
  tool->Select();
  tool->Select();
  EXPECT_TRUE(tool->IsActive());
  tool->Execute();
  tool->Deselect();
  tool->Deselect();
  tool->Execute();
  EXPECT_FALSE(tool->IsActive());
  // Comparing the whole journal checks order and repeats together. Execute raises its event
  // whether or not the tool is selected, hence the action after the deselect.
  EXPECT_EQ(journal, (std::vector<std::string>{"select", "action", "deselect", "action"}));
}

TEST_F(ToolTest, CenterIsTheWorldPositionOfTheOrigin) {
  T().SetPosition({1, 2, 3});
  EXPECT_EQ(tool->Center(), Vec3(1, 2, 3.5f));
}

TEST_F(ToolTest, MoveLerpInterpolatesByRateTimesFrameTimeClampedToOne) {
  FrameTime(0.5);
  EXPECT_FALSE(tool->MoveLerp({2, 0, -4}, 1));
  EXPECT_EQ(T().Position(), Vec3(1, 0, -2));
  // Two seconds exceed the 0.25 s cap, so FrameTime runs a 0.25 s frame at time scale 8. The
  // factor, 0.5 in the first call, would now be 2; clamped to 1, it lands on the goal without
  // overshooting.
  FrameTime(2.0);
  EXPECT_TRUE(tool->MoveLerp({2, 0, -4}, 1));
  EXPECT_EQ(T().Position(), Vec3(2, 0, -4));
}

TEST_F(ToolTest, MoveLerpArrivalIsASquaredDistanceBelowTheThreshold) {
  FrameTime(0.1);
  struct Case {
    float gap;
    bool arrived;
  };
  // Squared, the gaps are 0.000009 and 0.00001024, so the threshold has to lie between them.
  for (const Case c : {Case{0.003f, true}, Case{0.0032f, false}}) {
    T().SetPosition({0, 0, 0});
    // Scale 0 leaves the tool where it is, so only the arrival test decides.
    EXPECT_EQ(tool->MoveLerp({c.gap, 0, 0}, 0), c.arrived) << c.gap;
    EXPECT_EQ(T().Position(), Vec3(0.0f));
  }
}

TEST_F(ToolTest, MoveTowardIsCappedBySpeedTimesFrameTime) {
  // 5 units a second for 0.1 s allows 0.5 a call: the goal 2 away is approached by 0.5, while the
  // one 0.4 away is reached exactly.
  data->toolMoveSpeed = 5;
  FrameTime(0.1);
  const Vec3 far = tool->MoveToward({2, 0, 0}, 1);
  EXPECT_FLOAT_EQ(far.x, 0.5f);
  EXPECT_EQ(T().Position(), far);
  T().SetPosition({0, 0, 0});
  EXPECT_EQ(tool->MoveToward({0, 0.4f, 0}, 1), Vec3(0, 0.4f, 0));
  EXPECT_EQ(T().Position(), Vec3(0, 0.4f, 0));
  // Already there: stays exactly.
  EXPECT_EQ(tool->MoveToward({0, 0.4f, 0}, 1), Vec3(0, 0.4f, 0));
}

TEST_F(ToolTest, LookRotationTurnsByRotateSpeedTimesFrameTime) {
  data->toolRotateSpeed = 180;
  FrameTime(0.1);
  tool->LookRotation(kRight);  // 90 degrees away from the identity's forward
  EXPECT_NEAR(Angle(IdentityRotation(), T().Rotation()), 18.0f, 1e-3f);
  EXPECT_NEAR(Angle(T().Rotation(), LookRotation(kRight)), 72.0f, 1e-3f);
  // Within the budget it lands exactly on the look rotation.
  for (int i = 0; i < 4; ++i) tool->LookRotation(kRight);
  // The first call turned 18 of the 90 degrees and the four in the loop cover the other 72.
  EXPECT_EQ(T().Rotation(), LookRotation(kRight));
}

TEST_F(ToolTest, SetRotationTurnsAtOnce) {
  tool->SetRotation({0, -1, 1});
  EXPECT_EQ(T().Rotation(), LookRotation({0, -1, 1}));
}

TEST_F(ToolTest, ToolHitTurnsAlongTheRayAtAQuarterOfTheRotateSpeed) {
  data->toolRotateSpeed = 180;
  FrameTime(0.1);
  RayHit hit;
  hit.normal = {0, 0, -1};
  tool->OnHit(Ray({0, 0, 0}, kRight), hit);
  // A quarter of 180 x 0.1 = 18 degrees is 4.5. Facing into this surface would be the identity, so
  // the turn can only come from the ray.
  EXPECT_NEAR(Angle(IdentityRotation(), T().Rotation()), 4.5f, 1e-3f);
  EXPECT_NEAR(Angle(T().Rotation(), LookRotation(kRight)), 85.5f, 1e-3f);
}

TEST_F(ToolTest, ToolHitAlongTheNormalFacesIntoTheSurface) {
  data->toolRotateSpeed = 180;
  FrameTime(0.1);
  tool->rotateAlongNormal = true;
  T().SetRotation(LookRotation(kRight));
  RayHit hit;
  hit.normal = {0, 0, -1};
  const Ray sideways({0, 0, 0}, {0, 1, 0});  // ignored along the normal
  tool->OnHit(sideways, hit);
  EXPECT_NEAR(Angle(T().Rotation(), LookRotation(kForward)), 85.5f, 1e-3f);
  // 85.5 degrees remain at 4.5 a call, which takes 19 calls; the twentieth shows that the tool
  // then stays put.
  for (int i = 0; i < 20; ++i) tool->OnHit(sideways, hit);
  EXPECT_EQ(T().Rotation(), LookRotation(kForward));
}

TEST_F(ToolTest, ToolRayLooksFromItsReferencePointAtTheHit) {
  SceneObject& object = scene.CreateObject("Sponge");
  auto& sponge = object.AddComponent<ToolRay>();
  SceneObject& corrector = scene.CreateObject("Corrector");
  corrector.GetTransform().SetPosition({0, 1, 0});
  sponge.directionCorrector = corrector.GetTransform();
  // Allows 100 degrees a call, so the quarter turn to +X below is done in one.
  data->toolRotateSpeed = 1000;
  FrameTime(0.1);
  RayHit hit;
  hit.point = {0, 1, 5};
  sponge.OnHit(Ray({0, 0, 0}, kRight), hit);
  // The ray direction plays no part: the tool looks along corrector -> hit, which is +Z.
  EXPECT_EQ(object.GetTransform().Rotation(), LookRotation(kForward));
  hit.point = {3, 1, 0};
  // From the corrector at (0, 1, 0) this hit lies straight along +X; seen from the tool's own
  // position at the origin the direction would tilt upward.
  sponge.OnHit(Ray(), hit);
  EXPECT_EQ(object.GetTransform().Rotation(), LookRotation(kRight));
}

}  // namespace
}  // namespace dabble
