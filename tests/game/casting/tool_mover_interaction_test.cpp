// The tool mover over many frames: the appear phase's two gates (tool and camera), rest and hide
// positions that follow a moving view, where the tool rests in path mode, and touches during the
// automatic completion of a path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/casting/controller_tool_mover.h"
#include "tests/game/casting/closed_box_mesh.h"
#include "tests/game/casting/tool_mover_fixture.h"

namespace dabble {
namespace {

class TestToolMover final : public ControllerToolMover {
 public:
  Vec3 CamStartPos() const { return camStartPos; }
};

class ToolMoverInteractionTest : public test::ToolStepFixture<TestToolMover> {
 protected:
  // A path over the quad, in front of it.
  void BuildPath() { Build({{-0.5f, 0, -1}, {0, 0.5f, -1}, {0.5f, 0, -1}}); }
  Transform& ToolTransform() { return tool->GetTransform(); }
  Transform& StepCamera() { return step->cam->GetTransform(); }
  bool ToolAtRest() {
    return SqrMagnitude(ToolTransform().Position() - step->ToolViewPos()) <
           Tool::kArrivalSqrDistance;
  }
  bool CameraBack() {
    return SqrMagnitude(StepCamera().Position() - step->CamStartPos()) < 0.000001f;
  }
};

// The appear phase ends in the first frame in which the tool has arrived at its rest position
// and the step's camera is back at its start, whichever comes last; meanwhile the camera keeps
// gliding back while the tool is still flying in, and the other way round.
struct AppearCase {
  const char* what;
  Vec3 cameraOffset;
  float toolSpeed;
  bool toolFirst;
};

class ToolMoverAppearTest : public ToolMoverInteractionTest,
                            public ::testing::WithParamInterface<AppearCase> {};

TEST_P(ToolMoverAppearTest, AppearEndsInTheFrameWhenToolAndCameraAreBothDone) {
  const AppearCase& c = GetParam();
  BuildPath();
  step->toolAppearSpeedScale = c.toolSpeed;
  scene.Tick();
  step->Init(*level);
  StepCamera().SetPosition(step->CamStartPos() + c.cameraOffset);
  ASSERT_TRUE(step->Appear());
  int toolDone = -1, cameraDone = -1, processing = -1;
  float lastGap = SqrMagnitude(c.cameraOffset);
  for (int frame = 0; frame < 1000 && processing < 0; ++frame) {
    scene.Tick();
    if (step->State() == ControllerState::inProcess) processing = frame;
    if (toolDone < 0 && ToolAtRest()) toolDone = frame;
    if (cameraDone < 0 && CameraBack()) cameraDone = frame;
    // Whatever the tool does, the camera comes closer every frame until it is back.
    const float gap = SqrMagnitude(StepCamera().Position() - step->CamStartPos());
    if (cameraDone < 0) {
      EXPECT_LT(gap, lastGap) << "frame " << frame;
    }
    lastGap = gap;
  }
  ASSERT_GE(toolDone, 0);
  ASSERT_GE(cameraDone, 0);
  EXPECT_EQ(toolDone < cameraDone, c.toolFirst);
  EXPECT_EQ(processing, std::max(toolDone, cameraDone));
}

INSTANTIATE_TEST_SUITE_P(
    Gates, ToolMoverAppearTest,
    ::testing::Values(AppearCase{"ToolInPlaceCameraStillGliding", {1, 0.5f, 0}, 1.0f, true},
                      AppearCase{"CameraBackToolStillFlying", {0.3f, 0, 0}, 0.1f, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ToolMoverInteractionTest, RestAndHidePositionsFollowAMovingView) {
  Build();
  scene.Tick();
  step->Init(*level);
  const Vec3 restBefore = step->ToolViewPos();
  ASSERT_TRUE(step->Appear());
  // The view turns while the tool flies in: the rest position turns with it.
  const Quat turn = glm::angleAxis(glm::radians(40.0f), Vec3(0, 1, 0));
  for (int i = 1; i <= 5; ++i) {
    StepCamera().SetRotation(glm::slerp(Quat(1, 0, 0, 0), turn, i / 5.0f));
    scene.Tick();
  }
  TickWhile(ControllerState::inAppear);
  ASSERT_EQ(step->State(), ControllerState::inProcess);
  EXPECT_TRUE(ToolAtRest());
  EXPECT_GT(SqrMagnitude(step->ToolViewPos() - restBefore), 0.5f);

  // The view moves while the tool flies out: the step finishes with the tool at the hide
  // position of where the view is now.
  step->Finish();
  const Vec3 hideBefore = step->ToolHidePos();
  for (int i = 0; i < 10; ++i) {
    StepCamera().SetPosition(StepCamera().Position() + Vec3(0.1f, 0, 0));
    scene.Tick();
  }
  TickWhile(ControllerState::inHide);
  ASSERT_EQ(step->State(), ControllerState::finished);
  EXPECT_LT(SqrMagnitude(ToolTransform().Position() - step->ToolHidePos()),
            Tool::kArrivalSqrDistance);
  EXPECT_GT(SqrMagnitude(step->ToolHidePos() - hideBefore), 0.5f);
}

struct RestCase {
  const char* what;
  Vec3 first;  // the path's first point
  bool closedBody;
  Vec3 rest;
};

class ToolMoverRestTest : public ToolMoverInteractionTest,
                          public ::testing::WithParamInterface<RestCase> {};

TEST_P(ToolMoverRestTest, PathModeRestsOnTheSurfaceOrElseAtThePathStart) {
  const RestCase& c = GetParam();
  Build({c.first, c.first + Vec3(0.5f, 0.5f, 0), c.first + Vec3(1, 0, 0)});
  if (c.closedBody) collider->SetSharedMesh(test::MakeClosedBox());
  scene.Tick();
  step->Init(*level);
  ASSERT_TRUE(step->Appear());
  EXPECT_EQ(step->ToolViewPos(), c.rest);
  TickWhile(ControllerState::inAppear);
  EXPECT_EQ(step->State(), ControllerState::inProcess);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, ToolMoverRestTest,
    ::testing::Values(RestCase{"InFrontOfTheBody", {-0.5f, 0.25f, -1}, false, {-0.5f, 0.25f, 0}},
                      RestCase{"BesideTheBody", {3, 0.25f, -1}, false, {3, 0.25f, -1}},
                      RestCase{"UnderTheSurfaceOfAClosedBody",
                               {-0.5f, 0.25f, 0.02f},
                               true,
                               {-0.5f, 0.25f, 0.02f}}),
    [](const auto& info) { return std::string(info.param.what); });

// While the follower completes the path by itself, a new touch is refused by the cast step but
// still selects the tool; lifting that finger does not deselect it; hiding does.
TEST_F(ToolMoverInteractionTest, TouchDuringCompletionSelectsAndOnlyTheHideDeselects) {
  BuildPath();
  StartStep();
  Press({10, 10});
  for (int i = 0; i < 600 && follower->Percent() <= 0.9f; ++i) HeldFrame();
  Release();
  ASSERT_TRUE(step->AutoMove());
  ASSERT_EQ(selects, 1);
  ASSERT_EQ(deselects, 1);

  Press({10, 10});
  EXPECT_EQ(selects, 2);
  EXPECT_TRUE(tool->IsActive());
  HeldFrame();
  EXPECT_EQ(selects, 2) << "already selected: no second event";
  Release();
  EXPECT_EQ(deselects, 1);
  EXPECT_TRUE(tool->IsActive());
  TickWhile(ControllerState::inProcess);
  ASSERT_EQ(step->State(), ControllerState::inHide);
  EXPECT_EQ(deselects, 2);
  EXPECT_FALSE(tool->IsActive());
}

}  // namespace
}  // namespace dabble
