#include <gtest/gtest.h>

#include "tests/game/casting/cast_test_rig.h"

namespace dabble::test {
namespace {

constexpr double kStep = 0.02;  // one physics step per frame

class PathFollowerTest : public ::testing::Test {
 protected:
  PathFollowerTest() {
    scene.GetLog().ClearSinks();
    path = &MakePath(scene, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});  // length 2
    follower = &scene.CreateObject("Follower").AddComponent<PathFollower>();
    follower->path = path;
    scene.TickWith(kStep);  // first frame: enabled, at the start
  }

  // One frame with one physics step, with a move requested before it.
  void Step() {
    follower->Move();
    scene.TickWith(kStep);
  }

  Scene scene;
  PointPath* path = nullptr;
  PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, EachRequestedStepAdvancesByTheSpeedAlongThePath) {
  EXPECT_TRUE(follower->IsEnabled());
  EXPECT_EQ(follower->Percent(), 0.0f);
  EXPECT_EQ(follower->Position(), Vec3(0, 0, 0));

  EXPECT_EQ(follower->Move(), Vec3(0, 0, 0));
  scene.TickWith(kStep);
  EXPECT_EQ(follower->Position(), Vec3(0, 0, 0));  // evaluated before the advance
  EXPECT_FLOAT_EQ(follower->Percent(), 0.01f);
  Step();
  EXPECT_NEAR(follower->Position().x, 0.02f, 1e-6f);
  EXPECT_FLOAT_EQ(follower->Percent(), 0.02f);

  // Without a request nothing moves; several requests before one step count once.
  scene.TickWith(kStep);
  EXPECT_FLOAT_EQ(follower->Percent(), 0.02f);
  follower->Move();
  follower->Move();
  scene.TickWith(kStep);
  EXPECT_FLOAT_EQ(follower->Percent(), 0.03f);
}

TEST_F(PathFollowerTest, TwoPhysicsStepsInAFrameAdvanceOncePerRequest) {
  follower->Move();
  scene.TickWith(2 * kStep);
  EXPECT_FLOAT_EQ(follower->Percent(), 0.01f);
  // A request made in a frame without a physics step waits for the next one.
  follower->Move();
  scene.TickWith(0.005);
  EXPECT_FLOAT_EQ(follower->Percent(), 0.01f);
  scene.TickWith(kStep);
  EXPECT_FLOAT_EQ(follower->Percent(), 0.02f);
}

TEST_F(PathFollowerTest, PastTheEndItRunsOnInAStraightLine) {
  follower->speed = 49.75f;  // 0.4975 of the path per step
  Step();                    // evaluates 0
  Step();                    // evaluates 0.4975
  Step();                    // evaluates 0.995, leaves percent at 1.4925
  EXPECT_FLOAT_EQ(follower->Percent(), 1.4925f);
  const Vec3 last = follower->Position();
  EXPECT_FLOAT_EQ(last.x, 1.99f);
  Step();  // beyond 1: the last displacement again, no evaluation
  EXPECT_FLOAT_EQ(follower->Position().x, 1.99f + 0.995f);
  Step();
  EXPECT_FLOAT_EQ(follower->Position().x, 1.99f + 2 * 0.995f);
  EXPECT_GT(follower->Position().x, path->Last().x);

  follower->Restart();
  EXPECT_EQ(follower->Percent(), 0.0f);
  EXPECT_EQ(follower->Position(), Vec3(0, 0, 0));
  scene.TickWith(kStep);  // zero velocity after a restart
  EXPECT_EQ(follower->Position(), Vec3(0, 0, 0));
}

TEST_F(PathFollowerTest, RestartKeepsAPendingRequest) {
  Step();
  follower->Move();
  follower->Restart();
  scene.TickWith(kStep);
  EXPECT_FLOAT_EQ(follower->Percent(), 0.01f);
}

TEST_F(PathFollowerTest, IsNearFinishIsStrictOnBothSides) {
  // One step at speed v takes the follower to v / 100 of the path.
  auto after = [this](float speed) {
    follower->Restart();
    follower->speed = speed;
    Step();
    return follower->Percent();
  };
  const float at85 = after(85);
  EXPECT_NEAR(at85, 0.85f, 1e-6f);
  EXPECT_FALSE(follower->IsNearFinish(at85));  // equal to the threshold
  EXPECT_TRUE(follower->IsNearFinish(at85 - 0.01f));
  after(90);
  EXPECT_TRUE(follower->IsNearFinish(0.85f));
  ASSERT_EQ(after(100), 1.0f);
  EXPECT_FALSE(follower->IsNearFinish(0.85f));  // at the end
  after(120);
  EXPECT_FALSE(follower->IsNearFinish(0.85f));  // beyond it
}

TEST(PathFollowerWithoutPathTest, DisablesItselfAndRefusesToMove) {
  Scene scene;
  scene.GetLog().ClearSinks();
  PathFollower& follower = scene.CreateObject("Follower").AddComponent<PathFollower>();
  scene.TickWith(kStep);
  EXPECT_FALSE(follower.IsEnabled());
  EXPECT_EQ(follower.Move(), Vec3(0, 0, 0));
  EXPECT_TRUE(follower.IsNearFinish(0.85f));
  follower.Restart();
  scene.TickWith(kStep);
  EXPECT_EQ(follower.Percent(), 0.0f);
}

}  // namespace
}  // namespace dabble::test
