/*
 * Exercises the life cycle of a single step, from none through inAppear, inProcess and inHide to
 * finished. Appear, Hide, Restart and Finish ask for a change, and Execute ends a phase once its
 * delay has passed or its processing is done. The tests move time with scene.Tick and the phases
 * with their own calls to Execute, so both are needed where a delay is not zero. Events land in a
 * journal of strings, which lets a test compare their exact order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/pointer_event_data.h"
#include "game/base/ui_drag.h"
#include "tests/game/steps/test_steps.h"

namespace dabble::test {
namespace {

using S = ControllerState;

// `scene` has to be declared before `step`, because the initializer creates the step inside it. By
// the time the constructor body passes `journal` on, that member exists too.
class ControllerBaseTest : public ::testing::Test {
 protected:
  ControllerBaseTest() : step(scene.CreateObject("step").AddComponent<TestStep>()) {
    scene.GetLog().ClearSinks();
    JournalEvents(step, step.Owner(), "s", journal);
  }

  // Brings the step into `target` through its own operations, with no delays.
  void DriveTo(S target) {
    // With zero delays a single Execute ends the appearing or the hiding phase, without a tick.
    // The delays stay zero afterwards, so a test that needs one sets it after this call.
    step.appearDelay = 0;
    step.hideDelay = 0;
    if (target == S::none) return;
    step.Appear();
    if (target == S::inAppear) return;
    step.Execute();
    if (target == S::inProcess) return;
    step.Hide();
    if (target == S::inHide) return;
    step.Execute();
  }

  Scene scene;
  TestStep& step;
  std::vector<std::string> journal;
};

TEST_F(ControllerBaseTest, ProgressIsClampedAndCheckFinishReadsIt) {
  // Progress is kept within -1 to 1, and either end counts as finished: 1.5 is stored as 1 and
  // finishes, while -0.999 is stored unchanged and does not.
  struct Case {
    float written, stored;
    bool finishes;
  };
  for (const Case& c : {Case{1.5f, 1.0f, true}, Case{-3.0f, -1.0f, true}, Case{1.0f, 1.0f, true},
                        Case{-1.0f, -1.0f, true}, Case{0.25f, 0.25f, false},
                        Case{-0.999f, -0.999f, false}, Case{0.0f, 0.0f, false}}) {
    step.SetProgress(c.written);
    EXPECT_EQ(step.Progress(), c.stored) << c.written;
    EXPECT_EQ(step.CheckFinish(), c.finishes) << c.written;
  }
}

TEST_F(ControllerBaseTest, StateTable) {
  enum class Trigger { Appear, Hide, Restart };
  struct Row {
    S from;
    Trigger trigger;
    S to;
    bool result;
    std::vector<std::string> events;
  };
  // Appear is refused only while the step is already appearing. Hide and Restart are both refused
  // once the step is hiding or finished. Restart leads to inAppear like Appear does, but raises no
  // OnAppear.
  const std::vector<Row> rows = {
      {S::none, Trigger::Appear, S::inAppear, true, {"s.OnAppear"}},
      {S::inAppear, Trigger::Appear, S::inAppear, false, {}},
      {S::inProcess, Trigger::Appear, S::inAppear, true, {"s.OnAppear"}},
      {S::inHide, Trigger::Appear, S::inAppear, true, {"s.OnAppear"}},
      {S::finished, Trigger::Appear, S::inAppear, true, {"s.OnAppear"}},
      {S::none, Trigger::Hide, S::inHide, true, {"s.OnHide"}},
      {S::inAppear, Trigger::Hide, S::inHide, true, {"s.OnHide"}},
      {S::inProcess, Trigger::Hide, S::inHide, true, {"s.OnHide"}},
      {S::inHide, Trigger::Hide, S::inHide, false, {}},
      {S::finished, Trigger::Hide, S::finished, false, {}},
      {S::none, Trigger::Restart, S::inAppear, true, {}},
      {S::inAppear, Trigger::Restart, S::inAppear, true, {}},
      {S::inProcess, Trigger::Restart, S::inAppear, true, {}},
      {S::inHide, Trigger::Restart, S::inHide, false, {}},
      {S::finished, Trigger::Restart, S::finished, false, {}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    TestStep& s =
        scene.CreateObject(std::string("row").append(std::to_string(i))).AddComponent<TestStep>();
    std::vector<std::string> events;
    s.appearDelay = s.hideDelay = 0;
    // Walks a new step to `from`. The comparisons need the enumerators in life-cycle order: for
    // inHide the step runs Appear, Execute and Hide, and skips the last Execute.
    if (row.from != S::none) s.Appear();
    if (row.from >= S::inProcess) s.Execute();
    if (row.from >= S::inHide) s.Hide();
    if (row.from == S::finished) s.Execute();
    ASSERT_EQ(s.State(), row.from) << "row " << i;
    // Journalling starts only here, so the events of the set-up stay out of the comparison.
    JournalEvents(s, s.Owner(), "s", events);
    // 0.5 is not an end value, and it differs from the 0 that a Restart writes, so the check below
    // can tell a reset from an untouched value.
    s.SetProgress(0.5f);
    const bool enabledBefore = s.IsEnabled();

    bool result = false;
    switch (row.trigger) {
      case Trigger::Appear: result = s.Appear(); break;
      case Trigger::Hide: result = s.Hide(); break;
      case Trigger::Restart: result = s.Restart(); break;
    }
    EXPECT_EQ(result, row.result) << "row " << i;
    EXPECT_EQ(s.State(), row.to) << "row " << i;
    EXPECT_EQ(events, row.events) << "row " << i;
    // An accepted trigger leaves the step enabled. A refused one must not touch the flag, which
    // matters for a finished step, since finishing has disabled it.
    EXPECT_EQ(s.IsEnabled(), row.result ? true : enabledBefore) << "row " << i;
    const bool restarted = row.trigger == Trigger::Restart && row.result;
    EXPECT_EQ(s.Progress(), restarted ? 0.0f : 0.5f) << "row " << i;
  }
}

TEST_F(ControllerBaseTest, ExecuteWalksThePhasesAfterTheirDelays) {
  step.appearDelay = 0.5f;
  step.hideDelay = 1.0f;
  const float start = scene.GetTime().now;
  ASSERT_TRUE(step.Appear());
  while (step.State() == S::inAppear) {
    scene.Tick();
    step.Execute();
    // Bounds the loop, so an appearance that never ends fails the test instead of hanging it.
    ASSERT_LT(scene.GetTime().now, start + 2) << "appearance never ended";
  }
  EXPECT_EQ(step.State(), S::inProcess);
  EXPECT_GE(scene.GetTime().now, start + 0.5f);
  // One frame earlier the time was still short of the deadline, so the phase ended on the first
  // frame that reached it.
  EXPECT_LT(scene.GetTime().now - scene.GetTime().deltaTime, start + 0.5f);

  // Processing holds until the progress reaches the end or a finish is requested.
  scene.Tick(5);
  step.Execute();
  EXPECT_EQ(step.State(), S::inProcess);
  // The negative end of the range finishes processing as well, with no call to Finish.
  step.SetProgress(-1);
  step.Execute();
  EXPECT_EQ(step.State(), S::inHide);

  const float hideStart = scene.GetTime().now;
  while (step.State() == S::inHide) {
    scene.Tick();
    step.Execute();
    ASSERT_LT(scene.GetTime().now, hideStart + 3) << "hiding never ended";
  }
  EXPECT_EQ(step.State(), S::finished);
  EXPECT_GE(scene.GetTime().now, hideStart + 1.0f);
  EXPECT_FALSE(step.IsEnabled());
  EXPECT_EQ(journal, (std::vector<std::string>{"s.OnAppear", "s.OnAppearHandleEnd", "s.OnHide",
                                               "s.OnHideHandleEnd", "s.OnFinish"}));
}

TEST_F(ControllerBaseTest, FinishRequestEndsProcessingOnceAndIsCleared) {
  DriveTo(S::inProcess);
  step.hideDelay = 10;
  step.Finish();
  step.Execute();
  EXPECT_EQ(step.State(), S::inHide);
  // The request was consumed: appearing again and processing does not hide at once.
  ASSERT_TRUE(step.Appear());
  // The first Execute ends the appearance with its zero delay; the second is the one that would
  // act on a leftover request. The Restart case below needs two calls for the same reason.
  step.Execute();
  ASSERT_EQ(step.State(), S::inProcess);
  step.Execute();
  EXPECT_EQ(step.State(), S::inProcess);
  // Restart drops a pending request too.
  step.Finish();
  ASSERT_TRUE(step.Restart());
  step.Execute();
  step.Execute();
  EXPECT_EQ(step.State(), S::inProcess);
}

TEST_F(ControllerBaseTest, HideWhileHidingKeepsTheFirstDeadline) {
  DriveTo(S::inProcess);
  step.hideDelay = 1.0f;
  const float start = scene.GetTime().now;
  ASSERT_TRUE(step.Hide());
  scene.Tick(30);  // half a second
  EXPECT_FALSE(step.Hide());
  while (step.State() == S::inHide) {
    scene.Tick();
    step.Execute();
  }
  // Finished on the first frame at or after start + 1, not start + 1.5.
  EXPECT_GE(scene.GetTime().now, start + 1.0f);
  // Half a second is 30 ticks, so a frame lasts about 1/60 s and the bound lies near start + 1.03.
  // That leaves one spare frame for rounding in the clock.
  EXPECT_LT(scene.GetTime().now, start + 1.0f + 2 * scene.GetTime().deltaTime);
  EXPECT_EQ(journal.back(), "s.OnFinish");
}

TEST_F(ControllerBaseTest, DisabledStepDoesNotExecute) {
  DriveTo(S::inAppear);
  // DriveTo left the appear delay at zero, so an enabled step would move on to inProcess with the
  // next Execute.
  step.SetEnabled(false);
  step.Execute();
  EXPECT_EQ(step.State(), S::inAppear);
}

TEST_F(ControllerBaseTest, InputIsTakenOnlyWhileProcessing) {
  UIDrag& touch = scene.CreateObject("surface").AddComponent<UIDrag>();
  PointerEventData press;
  press.position = Vec2(120, 340);
  touch.OnPointerDown(press);

  DriveTo(S::inAppear);
  // The surface is already pressed at (120, 340), yet a step that is still appearing takes neither
  // the press nor its position.
  step.InputDown(touch);
  EXPECT_FALSE(step.HasInput());
  EXPECT_EQ(step.InputPositionUI(), Vec3(0.0f));

  step.Execute();
  ASSERT_EQ(step.State(), S::inProcess);
  step.InputDown(touch);
  EXPECT_TRUE(step.HasInput());
  EXPECT_EQ(step.InputPositionUI(), Vec3(120, 340, 0));

  PointerEventData drag = press;
  drag.position = Vec2(150, 360);
  touch.OnDrag(drag);
  // InputUp reads the surface once more before it lets go: the position moves on to the drag's
  // (150, 360) and can still be read when HasInput is false.
  step.InputUp(touch);
  EXPECT_FALSE(step.HasInput());
  EXPECT_EQ(step.InputPositionUI(), Vec3(150, 360, 0));

  // Processing ends with the input cleared.
  step.InputDown(touch);
  step.Finish();
  step.Execute();
  EXPECT_FALSE(step.HasInput());
  // InputUp clears in any state.
  step.InputUp(touch);
  EXPECT_FALSE(step.HasInput());
}

}  // namespace
}  // namespace dabble::test
