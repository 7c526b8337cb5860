/*
 * Runs a scene with one real camera and several virtual ones, and checks which virtual camera the
 * brain makes live and how the real camera gets there. A test changes priorities or enabled
 * states, then ticks; during the tick the brain chooses, starts or advances a blend, and writes
 * position, rotation and field of view to the real camera. The tick that notices a switch shows
 * progress 0, so a one second blend at 60 frames a second is over after 61 ticks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene.h"
#include "engine/math/move.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera.h"
#include "engine/rig/virtual_camera_brain.h"
#include "tests/support/vec_near.h"

namespace dabble::test {
namespace {

constexpr float kVecTolerance = 1e-4f;

// Moves its object along +Y every frame, before the late handlers.
class Lift : public Component {
 public:
  float speed = 3;
  void OnFrame() override {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + Vec3(0, speed * GetScene().GetTime().deltaTime, 0));
  }
};

// A real camera with a brain (1 s blends) and two virtual cameras: A at the origin, B at
// x = 10 turned 90 degrees with a narrower lens. A starts live.
class BrainTest : public ::testing::Test {
 protected:
  // The closing tick makes A live before the test body starts. The first live camera is cut to, so
  // without that tick a test's first switch would have nothing to blend from.
  BrainTest() {
    scene.GetLog().ClearSinks();
    auto& real = scene.CreateObject("Main Camera");
    camera = &real.AddComponent<Camera>();
    brain = &real.AddComponent<VirtualCameraBrain>();
    brain->SetDefaultBlendTime(1.0f);
    a = &MakeCamera("A", Vec3(0), IdentityRotation(), 60);
    b = &MakeCamera("B", Vec3(10, 0, 0), Euler(0, 90, 0), 40);
    a->SetPriority(1);
    scene.Tick();
  }
  VirtualCamera& MakeCamera(const char* name, Vec3 position, Quat rotation, float fov) {
    auto& object = scene.CreateObject(name);
    object.GetTransform().SetPositionAndRotation(position, rotation);
    auto& cam = object.AddComponent<VirtualCamera>();
    cam.fieldOfView = fov;
    return cam;
  }
  // The brain sits on the same object as the real camera, so its transform is the one the virtual
  // cameras steer.
  Transform& Real() { return brain->GetTransform(); }

  Scene scene;
  Camera* camera = nullptr;
  VirtualCameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

TEST_F(BrainTest, FirstLiveCameraIsCutTo) {
  EXPECT_EQ(brain->LiveCamera(), a);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Real().Position(), Vec3(0));
  EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(BrainTest, BlendEasesToTheLiveCameraOverTheBlendTime) {
  b->SetPriority(2);
  scene.Tick();
  EXPECT_EQ(brain->LiveCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(test::VecNear(Real().Position(), Vec3(0),
                            kVecTolerance));  // the blend starts where the camera is
  // The tick above was frame 0 of the blend, so frame n stands at n / 60. The loop stops at 59
  // because the 60th tick finishes the blend.
  for (int frame = 1; frame < 60; ++frame) {
    scene.Tick();
    ASSERT_TRUE(brain->IsBlending()) << frame;
    // At frame 30 the eased value is 0.5, which puts the camera at x = 5, turned 45 degrees, with
    // a field of view of 50.
    const float t = EaseValue(brain->blendEase, frame / 60.0f);
    EXPECT_TRUE(test::VecNear(Real().Position(), Vec3(10 * t, 0, 0), kVecTolerance));
    EXPECT_NEAR(Angle(Real().Rotation(), Euler(0, 90 * t, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(brain->FieldOfView(), 60 - 20 * t, 1e-3f);
    EXPECT_EQ(camera->fieldOfView, brain->FieldOfView());
  }
  scene.Tick();
  EXPECT_FALSE(brain->IsBlending());
  // Exact equality holds here, with no tolerance, because a finished blend leaves the live
  // camera's own placement rather than an interpolated one.
  EXPECT_EQ(Real().Position(), b->GetTransform().Position());
  EXPECT_EQ(Real().Rotation(), b->GetTransform().Rotation());
  EXPECT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(BrainTest, EaseIsInOut) {
  // A straight line would give 0.1 here and 0.9 at the far end; the bounds ask for a slow start
  // and a slow finish.
  EXPECT_LT(EaseValue(brain->blendEase, 0.1f), 0.05f);
  EXPECT_NEAR(EaseValue(brain->blendEase, 0.5f), 0.5f, 1e-6f);
  EXPECT_GT(EaseValue(brain->blendEase, 0.9f), 0.95f);
}

TEST_F(BrainTest, FollowsAMovingLiveCameraDuringAndAfterTheBlend) {
  b->Owner().AddComponent<Lift>();
  b->SetPriority(2);
  // One tick starts the blend and 60 run it, while Lift keeps raising B.
  scene.Tick(61);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Real().Position(), b->GetTransform().Position());  // arrived where B is now
  // B rises 3 units a second, so it is near 3 by now. A blend aimed at B's place at the time of
  // the switch would have ended at y = 0.
  EXPECT_GT(Real().Position().y, 2.9f);
  for (int i = 0; i < 5; ++i) {
    scene.Tick();
    // The match holds within the same tick, so the brain has to read B after Lift has moved it;
    // reading earlier would trail by one frame's rise.
    EXPECT_EQ(Real().Position(), b->GetTransform().Position());
  }
}

TEST_F(BrainTest, ZeroBlendTimeCuts) {
  brain->SetDefaultBlendTime(0);
  EXPECT_EQ(brain->DefaultBlendTime(), 0.0f);
  b->SetPriority(2);
  scene.Tick();
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Real().Position(), Vec3(10, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(BrainTest, SwitchDuringABlendStartsFromTheBlendedPlacement) {
  b->SetPriority(2);
  scene.Tick(31);  // halfway: x = 5
  EXPECT_TRUE(test::VecNear(Real().Position(), Vec3(5, 0, 0), kVecTolerance));
  a->SetPriority(3);
  scene.Tick();
  EXPECT_EQ(brain->LiveCamera(), a);
  // The switch restarts the progress, but the start point is the blended placement at x = 5, not
  // B's, so the picture does not jump.
  EXPECT_EQ(brain->BlendProgress(), 0.0f);
  EXPECT_TRUE(test::VecNear(Real().Position(), Vec3(5, 0, 0), kVecTolerance));
  scene.Tick(30);
  // Half of the new blend takes x from 5 halfway to A's 0.
  EXPECT_TRUE(test::VecNear(Real().Position(), Vec3(2.5f, 0, 0), kVecTolerance));
  EXPECT_NEAR(brain->FieldOfView(), 55.0f, 1e-3f);  // from the blended 50 toward 60
}

TEST_F(BrainTest, LiveChoiceByPriorityThenNewestRaiseOrEnable) {
  VirtualCamera& c = MakeCamera("C", Vec3(0, 0, -5), IdentityRotation(), 60);
  // With no blend time a single tick shows the outcome of each step, and the three cameras stand
  // in different places, so the position also tells which one is live.
  brain->SetDefaultBlendTime(0);
  // The steps share the cameras and build on each other, so their order is part of the test: the
  // last falls back to A only because B's object was made inactive two steps earlier.
  struct Step {
    const char* what;
    std::function<void()> act;
    VirtualCamera* live;
  };
  const Step steps[] = {
      {"higher priority wins", [&] { b->SetPriority(5); }, b},
      {"a lower raise loses", [&] { a->SetPriority(4); }, b},
      {"a tie goes to the newest raise", [&] { a->SetPriority(5); }, a},
      {"raising to the same value counts again", [&] { b->SetPriority(5); }, b},
      {"disabling the live one falls back", [&] { b->SetEnabled(false); }, a},
      {"an enabled tie is the newest",
       [&] {
         // C ties with A at 5. Switching it off and on makes enabling, rather than the raise, the
         // last thing that counts.
         c.SetPriority(5);
         c.SetEnabled(false);
         c.SetEnabled(true);
       },
       &c},
      {"re-enabling counts as newest", [&] { b->SetEnabled(true); }, b},
      {"an inactive object is not a candidate", [&] { b->Owner().SetActive(false); }, &c},
      {"a destroyed camera is dropped", [&] { scene.DestroyNow(&c.Owner()); }, a},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    scene.Tick();
    EXPECT_EQ(brain->LiveCamera(), step.live);
    EXPECT_EQ(Real().Position(), step.live->GetTransform().Position());
  }
}

TEST_F(BrainTest, WithoutAnyLiveCameraTheRealCameraStays) {
  a->SetEnabled(false);
  b->SetEnabled(false);
  // Placed by hand away from A and B, so a brain that went on writing without a live camera would
  // show.
  Real().SetPosition(Vec3(1, 2, 3));
  scene.Tick();
  EXPECT_EQ(brain->LiveCamera(), nullptr);
  EXPECT_EQ(Real().Position(), Vec3(1, 2, 3));
  b->SetEnabled(true);
  scene.Tick();
  EXPECT_TRUE(brain->IsBlending());  // a blend again, since a camera was live before
  scene.Tick(60);
  EXPECT_EQ(Real().Position(), Vec3(10, 0, 0));
}

}  // namespace
}  // namespace dabble::test
