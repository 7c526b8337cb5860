/*
 * Checks when a component's coroutine resumes and what ends it early. The sequencer notes the game
 * time after each wait, so the number of marks tells how far the routine got. Waits are counted in
 * game time and end during a tick.
 */
#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace dabble::test {
namespace {

class Sequencer : public Component {
 public:
  std::vector<std::pair<std::string, float>> marks;
  Routine Run() {
    Mark("start");
    co_await WaitForSeconds{0.5f};
    Mark("half");
    co_await NextFrame{};
    Mark("next");
    // A wait of zero still suspends until the next frame, so this mark comes at 0.8 and not
    // together with the one at 0.7.
    co_await WaitForSeconds{0.0f};
    Mark("zero");
  }
  void Mark(const char* what) { marks.emplace_back(what, GetScene().GetTime().now); }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() {
    scene.GetLog().ClearSinks();
    scene.SetClock(std::make_unique<FixedClock>(0.1));
  }
  Scene scene;
};

TEST_F(RoutineTest, ResumesAtTheRightGameTime) {
  Sequencer& s = scene.CreateObject("s").AddComponent<Sequencer>();
  scene.Tick();  // now = 0.1
  s.StartRoutine(s.Run());
  ASSERT_EQ(s.marks.size(), 1u);  // ran to its first wait at once
  scene.Tick(4);                  // 0.5: not yet
  EXPECT_EQ(s.marks.size(), 1u);
  scene.Tick();  // 0.6 = 0.1 + 0.5
  ASSERT_EQ(s.marks.size(), 2u);
  EXPECT_NEAR(s.marks[1].second, 0.6f, 1e-6);
  scene.Tick();
  ASSERT_EQ(s.marks.size(), 3u);
  EXPECT_NEAR(s.marks[2].second, 0.7f, 1e-6);
  scene.Tick();
  ASSERT_EQ(s.marks.size(), 4u);
  EXPECT_NEAR(s.marks[3].second, 0.8f, 1e-6);
}

TEST_F(RoutineTest, TimeScaleStretchesTheWait) {
  Sequencer& s = scene.CreateObject("s").AddComponent<Sequencer>();
  scene.SetTimeScale(0.5f);
  s.StartRoutine(s.Run());
  // Nine frames of 0.1 at half speed give 0.45, just short of the 0.5 wait, so the start mark is
  // still the only one.
  scene.Tick(9);  // 0.45 of game time
  EXPECT_EQ(s.marks.size(), 1u);
  scene.Tick();  // 0.5
  EXPECT_EQ(s.marks.size(), 2u);
}

TEST_F(RoutineTest, StopsWhenOwnerIsDestroyedOrDeactivatedOrStopped) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*act)(Scene&, Sequencer&);
  };
  const Case cases[] = {
      {"destroyed", [](Scene& sc, Sequencer& s) { sc.DestroyNow(&s.Owner()); }},
      {"deactivated", [](Scene&, Sequencer& s) { s.Owner().SetActive(false); }},
      {"stopped", [](Scene&, Sequencer& s) { s.StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    Scene sc;
    sc.GetLog().ClearSinks();
    sc.SetClock(std::make_unique<FixedClock>(0.1));
    Sequencer& s = sc.CreateObject("s").AddComponent<Sequencer>();
    Ref<Sequencer> ref(&s);
    s.StartRoutine(s.Run());
    // The routine is in its first wait here, with one mark made. The ten frames that follow last
    // far longer than that wait.
    c.act(sc, s);
    sc.Tick(10);
    // After destruction the component must not be touched, so that case checks only that ticking
    // goes on without it.
    if (ref) {
      // Activating the object again must not revive the routine, so the count stays at one after
      // ten more frames.
      s.Owner().SetActive(true);
      sc.Tick(10);
      EXPECT_EQ(s.marks.size(), 1u) << c.name;
    }
  }
}

}  // namespace
}  // namespace dabble::test
