#include <gtest/gtest.h>

#include "engine/math/vec.h"
#include "tests/game/steps/camera_test_rig.h"

namespace dabble::test {
namespace {

using S = ControllerState;
using CameraStepTest = CameraRig;

constexpr float kArrived = 0.0001f;  // squared distance

TEST_F(CameraStepTest, BlendingStepWaitsForTheViewAndForItsDelay) {
  struct Case {
    float appearDelay;
    bool delayOutlastsBlend;
  };
  // The blend takes 0.5 s; the view comes within 0.01 units a little before its end.
  for (const Case c : {Case{0.1f, false}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.appearDelay);
    ControllerCamera& step =
        AddStep("Step", cams[c.appearDelay < 0.5f ? 1 : 2], false, c.appearDelay);
    const Vec3 target = step.cam->GetTransform().Position();
    const float start = scene.GetTime().now;
    Start(step);
    EXPECT_EQ(step.State(), S::inAppear);

    int arrivedAt = -1, processAt = -1;
    for (int frame = 1; frame <= 120 && processAt < 0; ++frame) {
      const bool arrivedBefore = SqrMagnitude(target - ViewPosition()) < kArrived;
      scene.Tick();
      if (step.State() == S::inProcess) {
        processAt = frame;
        // Never before the view had arrived nor before the delay had passed.
        EXPECT_TRUE(arrivedBefore);
        EXPECT_GE(scene.GetTime().now, start + c.appearDelay);
      }
      if (arrivedAt < 0 && SqrMagnitude(target - ViewPosition()) < kArrived) arrivedAt = frame;
    }
    ASSERT_GT(arrivedAt, 20);  // a blend, not a cut
    ASSERT_GT(processAt, 0);
    if (c.delayOutlastsBlend) {
      EXPECT_GT(processAt, arrivedAt + 1);
    } else {
      EXPECT_EQ(processAt, arrivedAt + 1);  // the first frame that sees the view arrived
    }
    EXPECT_EQ(vbrain->DefaultBlendTime(), kBlendTime);
    scene.DestroyNow(&step.Owner());
  }
}

TEST_F(CameraStepTest, TeleportCutsUnderTheTransitionAndTheNextStepBlends) {
  ControllerCamera& jump = AddStep("Jump", cams[1], true);
  Start(jump);
  // The view is not covered yet: nothing has moved and the step waits.
  int frames = 0;
  while (Live() != cams[1]->Virtual() && frames < 60) {
    EXPECT_EQ(jump.State(), S::inAppear);
    EXPECT_EQ(ViewPosition(), Place(0));
    scene.Tick();
    ++frames;
  }
  // Covered 0.5 s after the call: the real camera stands on B, cut with blend time 0.
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(ViewPosition(), Place(1));
  EXPECT_FALSE(vbrain->IsBlending());
  EXPECT_EQ(vbrain->DefaultBlendTime(), 0.0f);
  scene.Tick();
  EXPECT_EQ(jump.State(), S::inProcess);
  EXPECT_EQ(vbrain->DefaultBlendTime(), kBlendTime);

  ControllerCamera& glide = AddStep("Glide", cams[2]);
  Start(glide);
  scene.Tick(2);
  EXPECT_TRUE(vbrain->IsBlending());
  EXPECT_EQ(glide.State(), S::inAppear);
  const Vec3 p = ViewPosition();
  EXPECT_NE(p, Place(1));
  EXPECT_NE(p, Place(2));
  EXPECT_LT(FramesUntilProcess(glide), 40);
  EXPECT_LT(SqrMagnitude(Place(2) - ViewPosition()), kArrived);
}

TEST_F(CameraStepTest, TeleportStepDestroyedBeforeTheCoverDoesNothing) {
  ControllerCamera& jump = AddStep("Jump", cams[1], true);
  Start(jump);
  scene.Tick(5);
  scene.DestroyNow(&jump.Owner());
  scene.Tick(40);
  EXPECT_EQ(Live(), cams[0]->Virtual());
  EXPECT_EQ(vbrain->DefaultBlendTime(), kBlendTime);
}

TEST_F(CameraStepTest, StepWithoutCameraPassesOnceItsDelayHasPassed) {
  ControllerCamera& step = AddStep("Step", nullptr, false, 0.2f);
  EXPECT_FALSE(step.HasCamera());
  const float start = scene.GetTime().now;
  Start(step);
  const int frames = FramesUntilProcess(step);
  EXPECT_EQ(step.State(), S::inProcess);
  EXPECT_GE(scene.GetTime().now, start + 0.2f);
  EXPECT_LE(frames, 14);
  EXPECT_EQ(Live(), cams[0]->Virtual());
  EXPECT_EQ(ViewPosition(), Place(0));
}

TEST_F(CameraStepTest, AppearWhileAppearingSelectsNothingMore) {
  ControllerCamera& step = AddStep("Step", cams[1]);
  EXPECT_TRUE(step.Appear());
  const int priority = cams[1]->Virtual()->Priority();
  EXPECT_FALSE(step.Appear());
  EXPECT_EQ(cams[1]->Virtual()->Priority(), priority);
}

}  // namespace
}  // namespace dabble::test
