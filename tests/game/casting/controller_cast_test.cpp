/*
 * Runs cast steps in a scene with a 10 x 10 quad at z = 0 and checks where rays start, what they
 * hit and when a step finishes. Presses and drags go to a touch surface whose held touch is
 * delivered again late in the frame, so a drag shows in the next frame's ray. In path mode physics
 * steps advance the follower and the cast point trails it; in free mode the finger moves the cast
 * point. The step helpers tick once, which takes a new step from appearing to processing, where it
 * accepts touches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/validation_report.h"
#include "tests/game/casting/cast_test_rig.h"
#include "tests/support/vec_near.h"

namespace dabble::test {
namespace {

// For values that pass through a rotation, an unprojection or a ray hit; positions that are merely
// copied or added are compared with tolerance 0.
constexpr float kVecTolerance = 1e-5f;

using S = ControllerState;

// Adds ready-made steps to the rig. The helpers return references, so they check with EXPECT:
// ASSERT works only in functions returning void.
class ControllerCastTest : public CastRig {
 protected:
  // A straight path of length 4 across the character; at speed 4 each step adds 0.02.
  PointPath& Path() { return MakePath(scene, {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}); }

  // A path step, processing.
  RecordingCast& PathStep() {
    RecordingCast& step = AddCast(&Path());
    scene.Tick();
    EXPECT_EQ(step.State(), S::inProcess);
    EXPECT_TRUE(step.PathMode());
    return step;
  }
  // A free-mode step, processing.
  RecordingCast& FreeStep(bool touchMove) {
    // The null path is what makes this a free-mode step.
    RecordingCast& step = AddCast(nullptr, touchMove);
    scene.Tick();
    EXPECT_EQ(step.State(), S::inProcess);
    EXPECT_FALSE(step.PathMode());
    return step;
  }
  // Holds the finger down until the follower has passed `percent`.
  void HoldPast(RecordingCast& step, float percent) {
    Press(step, Vec2(300, 300));
    // The limit of 600 frames ends the loop if the follower never moves. The finger is still down
    // on return, and the fraction may lie a little past `percent`, so callers read it again.
    for (int i = 0; i < 600 && step.follower->Percent() <= percent; ++i) scene.Tick();
  }
};

TEST_F(ControllerCastTest, PathStepStartsAtThePathStartTowardTheViewer) {
  RecordingCast& step = PathStep();
  // Rays go along +Z and the quad lies at z = 0, so the cast point starts 0.01 in front of it;
  // later hits report that distance.
  EXPECT_TRUE(test::VecNear(step.rayCastPosition, Vec3(-2, 0, -0.01f), 0));
  EXPECT_TRUE(test::VecNear(step.StartCastPosition(), Vec3(-2, 0, -0.01f), 0));
  EXPECT_TRUE(step.shots.empty());  // no finger, no ray
}

TEST_F(ControllerCastTest, PressAndReleaseInOneFrameMovesNothing) {
  RecordingCast& step = PathStep();
  Press(step, Vec2(300, 300));
  // Lifted before the tick, so the late delivery of that frame finds no held touch and no move is
  // requested.
  Release(step);
  scene.Tick(10);
  EXPECT_EQ(step.follower->Percent(), 0.0f);
  EXPECT_TRUE(step.shots.empty());
}

TEST_F(ControllerCastTest, HeldFingerCastsOneRayPerFrameAlongThePath) {
  RecordingCast& step = PathStep();
  Press(step, Vec2(300, 300));
  constexpr int kFrames = 30;  // 0.5 s: 25 physics steps
  scene.Tick(kFrames);
  ASSERT_EQ(step.shots.size(), static_cast<size_t>(kFrames));
  for (const auto& shot : step.shots) {
    EXPECT_TRUE(shot.hitSomething);
    EXPECT_EQ(shot.ray.direction, Vec3(0, 0, 1));
    EXPECT_EQ(shot.hit.collider.Get(), collider);
    EXPECT_NEAR(shot.hit.distance, 0.01f, 1e-6f);
  }
  EXPECT_TRUE(test::VecNear(step.shots.front().ray.origin, Vec3(-2, 0, -0.01f), 0));
  // The quad spans -5..5 in x, so x = -2 maps to (-2 + 5) / 10 = 0.3.
  EXPECT_NEAR(step.shots.front().hit.textureCoord.x, 0.3f, 1e-6f);
  // 25 physics steps in these frames; the first came before the first move request (the
  // press's second call, late in the first frame).
  EXPECT_NEAR(step.follower->Percent(), 24 * 0.02f, 1e-5f);
  // The cast point trails the follower's fraction by one advance.
  const Vec3 last = step.shots.back().ray.origin;
  // At fraction 0.48 the follower is near x = -2 + 4 x 0.48 = -0.08. The lower bound, -0.5, is
  // fraction 0.375, which leaves room for the lag.
  EXPECT_LT(last.x, step.follower->Position().x + 1e-6f);
  EXPECT_GT(last.x, -2.0f + 1.5f);
  EXPECT_FALSE(step.CheckFinish());
}

TEST_F(ControllerCastTest, ReleaseStartsCompletionOnlyStrictlyAboveTheThreshold) {
  for (const bool above : {false, true}) {
    SCOPED_TRACE(above);
    RecordingCast& step = PathStep();
    HoldPast(step, 0.8f);
    const float released = step.follower->Percent();
    // The threshold equal to the fraction (0.85 at 0.85), or one advance below it (0.86).
    step.minPercentToEndPath = above ? released - 0.02f : released;
    Release(step);
    EXPECT_EQ(step.AutoMove(), above);
    const size_t shots = step.shots.size();
    if (!above) {
      // The request of the last held frame still makes its advance; then nothing moves.
      scene.Tick();
      const float kept = step.follower->Percent();
      EXPECT_NEAR(kept, released + 0.02f, 1e-5f);
      scene.Tick(20);
      EXPECT_EQ(step.follower->Percent(), kept);
      EXPECT_EQ(step.shots.size(), shots);
      EXPECT_EQ(step.State(), S::inProcess);
    } else {
      // Touches are refused while it completes, and lifting again changes nothing.
      Press(step, Vec2(300, 300));
      EXPECT_FALSE(step.HasInput());
      int frames = 0;
      while (step.follower->Percent() < 1.0f && frames < 60) {
        EXPECT_EQ(step.State(), S::inProcess);
        EXPECT_FALSE(step.HasInput());
        scene.Tick();
        ++frames;
      }
      Release(step);
      EXPECT_TRUE(step.follower->Percent() >= 1.0f);
      // One ray per frame until the fraction passed 1; the step hid in that frame.
      EXPECT_EQ(step.State(), S::inHide);
      EXPECT_FALSE(step.AutoMove());
      // The frame that passes 1 is counted in `frames` but casts no ray, hence one less.
      EXPECT_EQ(step.shots.size(), shots + frames - 1);
    }
    // The driver lets go of the step before its object is destroyed. The delivery needs no such
    // reset, since the next AddCast points it at the new step.
    driver->step = nullptr;
    scene.DestroyNow(&step.Owner());
  }
}

TEST_F(ControllerCastTest, HoldingPastTheEndNeedsTheFinishFlag) {
  RecordingCast& step = PathStep();
  HoldPast(step, 1.2f);
  Release(step);
  // A release near 0.9 starts completion under the same settings, as the restart test shows; past
  // the end it does not, so only Finish() can end the step.
  EXPECT_FALSE(step.AutoMove());
  scene.Tick(10);
  EXPECT_EQ(step.State(), S::inProcess);
  // Finish() alone changes no state; the step hides in the following frame.
  step.Finish();
  scene.Tick();
  EXPECT_EQ(step.State(), S::inHide);
}

TEST_F(ControllerCastTest, RestartReturnsFollowerAndCastPointAndCancelsCompletion) {
  RecordingCast& step = PathStep();
  HoldPast(step, 0.9f);
  Release(step);
  ASSERT_TRUE(step.AutoMove());
  EXPECT_TRUE(step.Restart());
  EXPECT_EQ(step.State(), S::inAppear);
  EXPECT_FALSE(step.AutoMove());
  EXPECT_EQ(step.follower->Percent(), 0.0f);
  EXPECT_EQ(step.follower->Position(), Vec3(-2, 0, 0));
  EXPECT_EQ(step.rayCastPosition, step.StartCastPosition());
  Press(step, Vec2(300, 300));
  EXPECT_FALSE(step.HasInput());  // no touches while appearing
  // Lifts the refused finger before ticking, so no held touch reaches the step once it is
  // processing.
  Release(step);
  scene.Tick();
  EXPECT_EQ(step.State(), S::inProcess);
}

TEST_F(ControllerCastTest, CameraFollowsTheCastPointAndGlidesBackOnRestart) {
  PointPath& path = Path();
  // Read before the step exists, so it is the camera's place before any following.
  const Vec3 start = Place(0);
  RecordingCast& step = AddCast(&path, false, [](RecordingCast& s) { s.cameraFollow = true; });
  scene.Tick();
  ASSERT_EQ(step.State(), S::inProcess);
  const Vec3 offset = start - Vec3(-2, 0, -0.01f);

  Press(step, Vec2(300, 300));
  scene.Tick(40);
  // Placed at the frame's ray origin plus the offset fixed in Appear.
  EXPECT_TRUE(test::VecNear(Place(0), step.shots.back().ray.origin + offset, 0));
  // 40 frames hold about 33 physics steps, up to 0.66 of the path or 2.6 units, so 1.0 is a loose
  // bound.
  EXPECT_GT(Place(0).x, start.x + 1.0f);
  EXPECT_TRUE(
      test::VecNear(ViewPosition(), Place(0), 0));  // the real camera follows its live camera

  // With the finger still down, touches would go on arriving once the step is processing again.
  Release(step);
  step.Restart();
  int frames = 0;
  while (step.State() == S::inAppear && frames < 200) {
    scene.Tick();
    ++frames;
  }
  // Each frame leaves 11/12 of the gap. From about 2.5 units down to 0.001, the root of the
  // squared limit below, takes roughly 90 frames, well inside the loop's 200.
  EXPECT_GT(frames, 10);  // 5 x 1/60 of the gap per frame
  EXPECT_LT(SqrMagnitude(Place(0) - start), 0.000001f);
}

TEST_F(ControllerCastTest, ReturnCamOnStartPosTakesOneFrameOfAQuarterSecond) {
  struct Case {
    double frame;
    bool backInOneFrame;
  };
  // The return covers 5 x the frame time of the gap: 5 x 0.25 = 1.25 amounts to the whole gap,
  // while 5 / 60 is about 0.08 and leaves the step appearing.
  for (const Case c : {Case{0.25, true}, Case{1.0 / 60.0, false}}) {
    SCOPED_TRACE(c.frame);
    RecordingCast& step = FreeStep(false);
    const Vec3 start = step.CamStartPos();
    EXPECT_EQ(start, Place(0));
    cams[0]->GetTransform().SetPosition(start + Vec3(1, 1, 0));
    ASSERT_TRUE(step.Restart());
    scene.TickWith(c.frame);
    EXPECT_EQ(SqrMagnitude(Place(0) - start) < 0.000001f, c.backInOneFrame);
    EXPECT_EQ(step.State(), c.backInOneFrame ? S::inProcess : S::inAppear);
    // The short frame leaves the camera away from its start, so it is put back by hand before the
    // step goes.
    cams[0]->GetTransform().SetPosition(start);
    scene.Tick();
    driver->step = nullptr;
    scene.DestroyNow(&step.Owner());
  }
}

TEST_F(ControllerCastTest, DragModeShiftsTheCastPointInTheViewsOrientation) {
  // Turned before the step is made, and ticked so that the real camera takes over the rotation. A
  // shift along the world's X axis would then fail: the view's right is (0.87, 0.5, 0), giving
  // about (0.97, 0.56, 0).
  cams[0]->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
  scene.Tick();
  RecordingCast& step = FreeStep(false);
  const Screen& screen = scene.GetScreen();
  const Vec2 from(100, 400);
  Press(step, from);
  EXPECT_EQ(step.rayCastPosition, Vec3(0));  // the first call of a press shifts nothing
  scene.Tick();
  EXPECT_EQ(step.rayCastPosition, Vec3(0));
  ASSERT_EQ(step.shots.size(), 1u);
  EXPECT_TRUE(test::VecNear(step.shots[0].ray.origin, ViewPosition(), 0));

  Drag(from + Vec2(screen.width * 0.5f, 0));
  scene.Tick();
  const Vec3 right = brain->GetTransform().Right();
  EXPECT_TRUE(
      test::VecNear(step.rayCastPosition, right * 1.125f, kVecTolerance));  // 0.5 x 2.25 x 1
  // The drag was delivered after the previous frame's ray, so it takes this second tick to cast
  // from the shifted point.
  scene.Tick();
  EXPECT_TRUE(
      test::VecNear(step.shots.back().ray.origin, ViewPosition() + right * 1.125f, kVecTolerance));
  EXPECT_TRUE(step.shots.back().hitSomething);
  const Vec3 shifted = step.rayCastPosition;
  Release(step);
  EXPECT_EQ(step.rayCastPosition, shifted);  // the offset stays for the next press
  const size_t shots = step.shots.size();
  scene.Tick(3);
  EXPECT_EQ(step.shots.size(), shots);  // no finger, no ray
}

TEST_F(ControllerCastTest, TouchModeStartsUnderTheFingerAndLagsByLazySpeed) {
  RecordingCast& step = FreeStep(true);
  const Vec2 finger(540, 960);
  Press(step, finger);
  // The finger is unprojected 0.3 in front of the camera and moved back by the same depth. Off the
  // centre this keeps the sideways offset that the finger has at that depth.
  const Vec3 under = camera->ScreenToWorldPoint(Vec3(finger, 0.3f)) - Vec3(0, 0, 0.3f);
  EXPECT_EQ(step.rayCastPosition, under);
  // The lagging point starts on the target, so the first ray of a press comes from under the
  // finger and not from an older position.
  EXPECT_EQ(step.LazyTouch(), under);
  EXPECT_TRUE(test::VecNear(under, Place(0),
                            kVecTolerance));  // the screen's centre, pulled back onto the view
  scene.Tick();
  ASSERT_EQ(step.shots.size(), 1u);
  EXPECT_EQ(step.shots[0].ray.origin, under);

  Drag(Vec2(800, 1200));
  scene.Tick();  // the late delivery moves the target; the lag starts with the next frame
  const Vec3 target = step.rayCastPosition;
  float gap = std::sqrt(SqrMagnitude(target - step.LazyTouch()));
  // The loop divides by the gap, so it must be clearly above rounding error.
  ASSERT_GT(gap, 0.05f);
  for (int frame = 0; frame < 3; ++frame) {
    scene.Tick();
    const float next = std::sqrt(SqrMagnitude(target - step.LazyTouch()));
    EXPECT_NEAR(next / gap, 0.975f, 1e-4f);  // 1.5 x 1/60 of the gap per frame
    EXPECT_EQ(step.shots.back().ray.origin, step.LazyTouch());
    gap = next;
  }
}

TEST_F(ControllerCastTest, HitsAndMissesAreReported) {
  struct Case {
    const char* name;
    Vec3 offset;
    uint32_t mask;
    bool hits;
  };
  for (const Case& c :
       {Case{"centre", Vec3(0), kCharacterMask, true},
        Case{"beside", Vec3(20, 0, 0), kCharacterMask, false},
        Case{"other layer", Vec3(0), 1u << 5, false}, Case{"no layers", Vec3(0), 0u, false}}) {
    SCOPED_TRACE(c.name);
    RecordingCast& step = FreeStep(false);
    step.rayCastPosition = c.offset;
    step.targetLayer = c.mask;
    // The first call of a press shifts nothing in drag mode, so the offset set above is the one
    // cast from.
    Press(step, Vec2(10, 10));
    scene.Tick();
    ASSERT_EQ(step.shots.size(), 1u);
    const auto& shot = step.shots[0];
    const Vec3 origin = ViewPosition() + c.offset;
    EXPECT_EQ(shot.ray.origin, origin);
    EXPECT_EQ(shot.hitSomething, c.hits);
    if (c.hits) {
      EXPECT_EQ(shot.hit.collider.Get(), collider);
      // The view is at z = -10 and the quad at z = 0.
      EXPECT_FLOAT_EQ(shot.hit.distance, 10.0f);
      EXPECT_TRUE(test::VecNear(shot.hit.point, Vec3(0, 0, 0), kVecTolerance));
      EXPECT_TRUE(
          test::VecNear(Vec3(shot.hit.textureCoord, 0), Vec3(0.5f, 0.5f, 0), kVecTolerance));
    } else {
      // A miss still passes a filled-in hit: the ray's origin as the point, a normal facing back
      // along the ray and no collider. Code that handles misses has to test the collider, not the
      // point.
      EXPECT_EQ(shot.hit.point, origin);
      EXPECT_EQ(shot.hit.normal, Vec3(0, 0, -1));
      EXPECT_EQ(shot.hit.collider.Get(), nullptr);
      EXPECT_EQ(shot.hit.distance, 0.0f);
      EXPECT_EQ(shot.hit.textureCoord, Vec2(0, 0));
    }
    Release(step);
    driver->step = nullptr;
    scene.DestroyNow(&step.Owner());
  }
}

TEST_F(ControllerCastTest, RayReachesOneHundredUnits) {
  RecordingCast& step = FreeStep(false);
  struct Case {
    float z;
    bool hits;
  };
  // The quad is at z = 0, so the start's distance from it is the ray's length: 99.5 is within
  // reach and 100.5 is not. HandleRay is called directly, without a finger or a frame.
  for (const Case c : {Case{-99.5f, true}, Case{-100.5f, false}}) {
    EXPECT_EQ(step.HandleRay(Ray(Vec3(0, 0, c.z), Vec3(0, 0, 1))), c.hits) << c.z;
  }
}

TEST_F(ControllerCastTest, FreeModeStepFinishesOnlyOnTheFinishFlag) {
  RecordingCast& step = FreeStep(false);
  // Full progress is no substitute for the flag when there is no path.
  step.SetProgress(1);
  EXPECT_FALSE(step.CheckFinish());
  scene.Tick(5);
  EXPECT_EQ(step.State(), S::inProcess);
  step.Finish();
  scene.Tick();
  EXPECT_EQ(step.State(), S::inHide);
}

TEST_F(ControllerCastTest, ValidationNeedsCameraAndFollower) {
  scene.CreateObject("Bare cast").AddComponent<RecordingCast>();
  // Searched for parts rather than compared whole, so other messages about the scene do not break
  // the test.
  const std::string text = ValidateScene(scene).Text();
  EXPECT_NE(text.find("error: Bare cast: RecordingCast.cam"), std::string::npos) << text;
  EXPECT_NE(text.find("error: Bare cast: RecordingCast.follower is not set"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace dabble::test
