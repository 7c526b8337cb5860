/*
 * Checks the tool-moving step one rule at a time: appearing, touch, ray hits and misses, hiding,
 * restart and the rest position on a path. Each test builds the scene through the fixture, then
 * either calls StartStep to reach processing or ticks once and calls Init and Appear itself to
 * watch the appear phase. Results are read from the tool's transform, the step's state and the
 * counters that the tool's events feed.
 */
#include "game/casting/controller_tool_mover.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "tests/game/casting/tool_mover_fixture.h"

namespace dabble {
namespace {

// Opens the two ray handlers so that a test can pass in a made-up ray and hit, without a touch or
// a cast.
class TestToolMover final : public ControllerToolMover {
 public:
  using ControllerToolMover::OnRayHit;
  using ControllerToolMover::OnRayMiss;
};

class ToolMoverTest : public test::ToolStepFixture<TestToolMover> {
 protected:
  void ConfigureStep(TestToolMover& s) override { s.moveToolToHit = true; }
  Transform& T() { return tool->GetTransform(); }
};

TEST_F(ToolMoverTest, AppearJumpsToTheHidePositionThenGlidesToTheRestPosition) {
  Build();
  scene.Tick();
  step->Init(*level);
  ASSERT_TRUE(step->Appear());
  // The view stands unturned at (0, 0, -5), so the hide offset (2, -3, 2) lands at (2, -3, -3) and
  // the rest offset (0.5, -0.5, 2) at (0.5, -0.5, -3).
  EXPECT_EQ(T().Position(), Vec3(2, -3, -3));
  EXPECT_EQ(step->ToolViewPos(), Vec3(0.5f, -0.5f, -3));
  scene.Tick();
  EXPECT_EQ(step->State(), ControllerState::inAppear);
  TickWhile(ControllerState::inAppear, 300);
  EXPECT_EQ(step->State(), ControllerState::inProcess);
  EXPECT_LT(SqrMagnitude(T().Position() - step->ToolViewPos()), Tool::kArrivalSqrDistance);
}

TEST_F(ToolMoverTest, AToolThatCannotArriveKeepsTheStepAppearing) {
  Build();
  // With no speed the tool stays away from its rest position, so the arrival condition is never
  // met.
  step->toolAppearSpeedScale = 0;
  scene.Tick();
  step->Init(*level);
  ASSERT_TRUE(step->Appear());
  scene.Tick(300);
  EXPECT_EQ(step->State(), ControllerState::inAppear);
}

TEST_F(ToolMoverTest, APressSelectsTheToolOnceAndTheReleaseDeselectsIt) {
  Build();
  // Not processing yet: the press is ignored.
  Press({540, 960});
  EXPECT_EQ(selects, 0);
  Release();
  StartStep();
  Press({540, 960});
  HeldFrame();
  HeldFrame();
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(tool->IsActive());
  Release();
  EXPECT_EQ(deselects, 1);
  Release();
  EXPECT_EQ(deselects, 1);
}

TEST_F(ToolMoverTest, RaysTurnTheToolAndMoveItOffTheSurface) {
  Build();
  StartStep();
  // The ray slants toward +X on purpose: one straight along +Z would match the identity rotation,
  // and the last check could not show a turn.
  const Ray ray({0.2f, 0.3f, -1}, {0.3f, 0, 1});
  RayHit hit;
  hit.point = {0.2f, 0.3f, 0};
  hit.normal = {0, 0, -1};
  const Vec3 before = T().Position();
  step->OnRayHit(ray, hit);
  const Vec3 goal = hit.point + hit.normal * step->toolHitOffset;
  EXPECT_LT(SqrMagnitude(T().Position() - goal), SqrMagnitude(before - goal));
  EXPECT_NE(T().Rotation(), IdentityRotation());
}

TEST_F(ToolMoverTest, AMissInTouchModeLeavesTheToolAlone) {
  Build();
  step->touchMove = true;
  StartStep();
  // Facing +X, away from the ray's +Z, makes a turn visible in both halves of the test.
  T().SetRotation(LookRotation({1, 0, 0}));
  const Vec3 position = T().Position();
  const Quat rotation = T().Rotation();
  const Ray ray({5, 5, -1}, {0, 0, 1});
  RayHit miss;
  miss.point = ray.origin;
  miss.normal = -ray.direction;
  step->OnRayMiss(ray, miss);
  EXPECT_EQ(T().Position(), position);
  EXPECT_EQ(T().Rotation(), rotation);
  // Outside touch mode a miss turns the tool and draws it toward the ray origin.
  step->touchMove = false;
  step->OnRayMiss(ray, miss);
  EXPECT_NE(T().Rotation(), rotation);
  EXPECT_LT(SqrMagnitude(T().Position() - ray.origin), SqrMagnitude(position - ray.origin));
}

TEST_F(ToolMoverTest, HideDeselectsAndFinishesOnlyAfterTheToolIsOutOfSight) {
  Build();
  StartStep();
  Press({540, 960});
  // The finger is still down here, so the one deselect counted below comes from hiding and not
  // from a release.
  step->Finish();
  scene.Tick();
  EXPECT_EQ(step->State(), ControllerState::inHide);
  EXPECT_FALSE(tool->IsActive());
  EXPECT_EQ(deselects, 1);
  // The hide delay (0.1 s) passes long before the tool arrives at its hide position.
  scene.Tick(12);
  EXPECT_EQ(step->State(), ControllerState::inHide);
  TickWhile(ControllerState::inHide, 300);
  EXPECT_EQ(step->State(), ControllerState::finished);
  EXPECT_LT(SqrMagnitude(T().Position() - step->ToolHidePos()), Tool::kArrivalSqrDistance);
}

TEST_F(ToolMoverTest, RestartResetsTheToolsRotation) {
  Build();
  StartStep();
  T().SetRotation(LookRotation({1, 0, 0}));
  ASSERT_TRUE(step->Restart());
  EXPECT_EQ(T().Rotation(), IdentityRotation());
  EXPECT_EQ(step->State(), ControllerState::inAppear);
}

TEST_F(ToolMoverTest, PathModeRestsTheToolOnTheSurfaceAtThePathStart) {
  Build({{-0.5f, 0, -1}, {0, 0.5f, -1}, {0.5f, 0, -1}});
  scene.Tick();
  step->Init(*level);
  ASSERT_TRUE(step->Appear());
  // The path starts one unit in front of the quad; the rest position is the point behind it on the
  // surface, z = 0 instead of -1.
  EXPECT_EQ(step->ToolViewPos(), Vec3(-0.5f, 0, 0));
}

}  // namespace
}  // namespace dabble
