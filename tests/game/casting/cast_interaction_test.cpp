// The cast step over many frames: the following camera past the end of a path, and a free-mode
// restart in the middle of a drag.
#include <gtest/gtest.h>

#include "tests/game/casting/cast_test_rig.h"

namespace dabble::test {
namespace {

using S = ControllerState;

class CastInteractionTest : public CastRig {
 protected:
  // A straight path of length 4 across the character; at speed 4 each physics step adds 0.02.
  PointPath& Path() { return MakePath(scene, {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}); }
};

// Holding the finger past the end keeps the follower and the rays going, but the camera stays
// where it was when the fraction last was at most 1.
TEST_F(CastInteractionTest, FollowingCameraStopsOnceTheFractionPassesOne) {
  RecordingCast& step = AddCast(&Path(), false, [](RecordingCast& s) { s.cameraFollow = true; });
  scene.Tick();
  ASSERT_EQ(step.State(), S::inProcess);
  const Vec3 offset = step.CamStartPos() - Vec3(-2, 0, -0.01f);
  Press(step, Vec2(300, 300));
  Vec3 lastPlaced = Place(0);
  int framesPastTheEnd = 0;
  for (int i = 0; i < 600 && step.follower->Percent() < 1.3f; ++i) {
    const size_t shots = step.shots.size();
    scene.Tick();
    ASSERT_EQ(step.shots.size(), shots + 1) << "one ray every held frame";
    if (step.follower->Percent() <= 1.0f) {
      EXPECT_EQ(Place(0), step.shots.back().ray.origin + offset);
      lastPlaced = Place(0);
    } else {
      ++framesPastTheEnd;
      EXPECT_EQ(Place(0), lastPlaced) << "percent " << step.follower->Percent();
    }
  }
  EXPECT_GT(framesPastTheEnd, 10);
  EXPECT_GT(step.shots.back().ray.origin.x, 2.1f) << "the cast point ran on past the path";
  EXPECT_EQ(ViewPosition(), lastPlaced) << "the real camera stopped with it";
  EXPECT_EQ(step.State(), S::inProcess);
}

// A restart in the middle of a drag puts the cast point back to its authored offset: the next
// press casts from there, not from where the drag had moved it.
TEST_F(CastInteractionTest, FreeModeRestartResetsTheDragOffset) {
  const Vec3 authored(0.5f, 0.25f, 0);
  RecordingCast& step =
      AddCast(nullptr, false, [&](RecordingCast& s) { s.rayCastPosition = authored; });
  scene.Tick();
  ASSERT_EQ(step.State(), S::inProcess);
  const Screen& screen = scene.GetScreen();
  Press(step, Vec2(100, 400));
  scene.Tick();
  Drag(Vec2(100 + screen.width * 0.25f, 400 + screen.height * 0.25f));
  scene.Tick(2);
  ASSERT_GT(SqrMagnitude(step.rayCastPosition - authored), 0.1f);

  ASSERT_TRUE(step.Restart());
  EXPECT_EQ(step.rayCastPosition, authored);
  Release(step);
  for (int i = 0; i < 600 && step.State() == S::inAppear; ++i) scene.Tick();
  ASSERT_EQ(step.State(), S::inProcess);
  Press(step, Vec2(700, 200));
  scene.Tick();
  EXPECT_EQ(step.shots.back().ray.origin, ViewPosition() + authored);
}

}  // namespace
}  // namespace dabble::test
