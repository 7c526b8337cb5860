/*
 * Runs the state machine on small live levels and checks the order in which it passes from step to
 * step. Build creates a level and subscribes to the events of its steps and its machine with one
 * shared journal, so their relative order can be compared as plain strings. Execute makes the
 * first step current, scene ticks then carry it through its phases, and FinishCurrent pushes it to
 * its end. After the last step the machine reports OnFinish, followed by OnWin or OnFail according
 * to that step's progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/ui/pointer_event_data.h"
#include "game/frame/level_master.h"
#include "game/steps/controller_on_action.h"
#include "game/steps/controller_state_machine.h"
#include "game/base/ui_drag.h"
#include "tests/game/steps/test_steps.h"

namespace dabble::test {
namespace {

using S = ControllerState;
using Journal = std::vector<std::string>;

// A hook that journals its handler and what the machine's current step is at that moment.
class JournalHook final : public ControllerOnAction {
 public:
  Journal* journal = nullptr;
  ControllerStateMachine* machine = nullptr;
  void OnFinish() override {
    journal->push_back("hook.OnFinish current=" + std::to_string(machine->CurrentIndex()));
  }

 protected:
  void Act() override {}
};

class StateMachineTest : public ::testing::Test {
 protected:
  StateMachineTest() { scene.GetLog().ClearSinks(); }

  // A live level with `count` steps (no delays), its machine journalled. The last step is an
  // OtherStep when `otherLast`.
  void Build(int count, bool otherLast = false) {
    // The batch stays open for the whole of Build, so the machine's list of steps is complete
    // before the batch closes.
    Scene::CreationBatch batch(scene);
    SceneObject& root = scene.CreateObject("Level");
    level = &root.AddComponent<LevelMaster>();
    machine = &root.AddComponent<ControllerStateMachine>();
    for (int i = 0; i < count; ++i) {
      SceneObject& o = scene.CreateObject(std::string("Step").append(std::to_string(i)), &root);
      TestStep* step =
          otherLast && i == count - 1 ? &o.AddComponent<OtherStep>() : &o.AddComponent<TestStep>();
      step->appearDelay = 0;
      step->hideDelay = 0;
      steps.push_back(step);
      machine->controllers.emplace_back(step);
      // The handlers are registered with the level's root object as owner, not with the machine,
      // so they are still there after a test destroys only the machine component.
      JournalEvents(*step, root, std::string("s").append(std::to_string(i)), journal);
    }
    machine->OnChange.Add(&root,
                          [this](ControllerBase* s) { journal.push_back("OnChange " + Name(s)); });
    machine->OnPreChange.Add(
        &root, [this](ControllerBase* s) { journal.push_back("OnPreChange " + Name(s)); });
    machine->OnFinish.Add(&root, [this] { journal.push_back("OnFinish"); });
    machine->OnWin.Add(&root, [this] { journal.push_back("OnWin"); });
    machine->OnFail.Add(&root, [this] { journal.push_back("OnFail"); });
  }

  std::string Name(ControllerBase* s) const {
    for (size_t i = 0; i < steps.size(); ++i)
      if (steps[i] == s) return std::string("s").append(std::to_string(i));
    // Also the answer for null, so an unexpected step shows up in the journal as "?" instead of
    // crashing the test.
    return "?";
  }

  // Ticks until the current step processes, then asks it to finish with `progress` and ticks
  // until it has handed over (or the machine has stopped).
  void FinishCurrent(float progress) {
    // Keep this pointer: in the tick that finishes the step the machine may already move on, and
    // Current() would then return the next one.
    ControllerBase* step = machine->Current();
    ASSERT_NE(step, nullptr);
    // All delays are zero, so ten ticks are ample; the limit turns a stuck step into a failure
    // instead of an endless loop. A failed ASSERT leaves only this helper, and the calling test
    // carries on.
    for (int i = 0; i < 10 && step->State() != S::inProcess; ++i) scene.Tick();
    ASSERT_EQ(step->State(), S::inProcess);
    step->SetProgress(progress);
    // The request is needed because a progress such as 0.5 does not end processing by itself. The
    // progress is set first, so it is in place when the machine judges the last step.
    step->Finish();
    for (int i = 0; i < 10 && step->State() != S::finished; ++i) scene.Tick();
    ASSERT_EQ(step->State(), S::finished);
  }

  size_t Count(const std::string& entry) const {
    return static_cast<size_t>(std::count(journal.begin(), journal.end(), entry));
  }

  Scene scene;
  // These two point to the newest level, since each call of Build overwrites them, while `steps`
  // and `journal` keep growing until a test clears them.
  LevelMaster* level = nullptr;
  ControllerStateMachine* machine = nullptr;
  std::vector<TestStep*> steps;
  Journal journal;
};

TEST_F(StateMachineTest, CreationDisablesEveryStepAndInitReachesThemAll) {
  Build(3);
  for (TestStep* s : steps) EXPECT_FALSE(s->IsEnabled());
  EXPECT_EQ(machine->CurrentIndex(), -1);
  EXPECT_EQ(machine->Current(), nullptr);
  machine->Init(*level);
  for (TestStep* s : steps) {
    EXPECT_EQ(s->inits, 1);
    EXPECT_EQ(s->initLevel, level);
  }
}

TEST_F(StateMachineTest, ThreeStepsRunInOrderToTheOutcome) {
  Build(3);
  machine->Execute();
  EXPECT_TRUE(machine->IsEnabled());
  EXPECT_EQ(machine->CurrentIndex(), 0);
  EXPECT_TRUE(steps[0]->IsEnabled());
  EXPECT_FALSE(steps[1]->IsEnabled());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(machine->CurrentIndex(), i);
    // The last step ends at 0.5, which is short of the full 1 but above zero, so the level is
    // still won.
    FinishCurrent(i == 2 ? 0.5f : 1.0f);
    EXPECT_FALSE(steps[static_cast<size_t>(i)]->IsEnabled());
  }
  // OnPreChange comes as soon as the current step starts to hide, before its hiding has ended.
  // OnChange follows the step's OnFinish and precedes the next step's OnAppear. After the last
  // step the machine's own OnFinish and the outcome take the place of OnChange.
  EXPECT_EQ(journal, (Journal{"OnChange s0",
                              "s0.OnAppear",
                              "s0.OnAppearHandleEnd",
                              "s0.OnHide",
                              "OnPreChange s0",
                              "s0.OnHideHandleEnd",
                              "s0.OnFinish",
                              "OnChange s1",
                              "s1.OnAppear",
                              "s1.OnAppearHandleEnd",
                              "s1.OnHide",
                              "OnPreChange s1",
                              "s1.OnHideHandleEnd",
                              "s1.OnFinish",
                              "OnChange s2",
                              "s2.OnAppear",
                              "s2.OnAppearHandleEnd",
                              "s2.OnHide",
                              "OnPreChange s2",
                              "s2.OnHideHandleEnd",
                              "s2.OnFinish",
                              "OnFinish",
                              "OnWin"}));
  EXPECT_FALSE(machine->IsEnabled());
  // The index stays on the last step after the machine has stopped; it does not go back to -1.
  EXPECT_EQ(machine->CurrentIndex(), 2);
  // Every step was released: no handler of the machine is left on any of them.
  for (TestStep* s : steps) {
    EXPECT_EQ(s->OnFinish.Count(), 1u);  // the journal's own
    EXPECT_EQ(s->OnAppear.Count(), 1u);
    EXPECT_EQ(s->OnHide.Count(), 1u);
  }
}

TEST_F(StateMachineTest, OutcomeFollowsTheLastStepsProgress) {
  struct Case {
    float progress;
    const char* outcome;
  };
  // Only a progress strictly above zero wins: 0.01 is a win and 0 a failure. NaN is not greater
  // than zero, as ordered comparisons with it are false, so it has to fail too.
  for (const Case& c :
       {Case{0.0f, "OnFail"}, Case{0.01f, "OnWin"}, Case{-0.5f, "OnFail"}, Case{1.0f, "OnWin"},
        Case{-1.0f, "OnFail"}, Case{std::numeric_limits<float>::quiet_NaN(), "OnFail"}}) {
    // Build appends to `steps`. With the old entries left in, Name would number this round's first
    // step s2 instead of s0, and the old outcomes in the journal would spoil the count of one
    // below.
    steps.clear();
    journal.clear();
    Build(2);
    machine->Execute();
    FinishCurrent(1.0f);  // the first step's progress does not count
    FinishCurrent(c.progress);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "OnFinish") << c.progress;
    EXPECT_EQ(journal.back(), c.outcome) << c.progress;
    EXPECT_EQ(Count("OnWin") + Count("OnFail"), 1u) << c.progress;
  }
}

TEST_F(StateMachineTest, SingleStepLevelStopsAfterItsStep) {
  Build(1);
  machine->Execute();
  FinishCurrent(0.3f);
  EXPECT_EQ(machine->CurrentIndex(), 0);
  EXPECT_EQ(Count("OnFinish"), 1u);
  EXPECT_EQ(Count("OnWin"), 1u);
  EXPECT_FALSE(machine->IsEnabled());
  // The machine has stopped, so five more ticks must not execute the finished step again.
  const int executes = steps[0]->executes;
  scene.Tick(5);
  EXPECT_EQ(steps[0]->executes, executes);
  EXPECT_EQ(steps[0]->State(), S::finished);
}

TEST_F(StateMachineTest, NextStepAppearsAtOnceAndProcessesFromTheNextFrame) {
  Build(2);
  machine->Execute();
  FinishCurrent(1.0f);
  // The first step finished inside this frame's Execute; the second appeared at once.
  EXPECT_EQ(machine->CurrentIndex(), 1);
  EXPECT_EQ(steps[1]->State(), S::inAppear);
  EXPECT_EQ(steps[1]->executes, 0);
  scene.Tick();
  EXPECT_EQ(steps[1]->executes, 1);
  EXPECT_EQ(steps[1]->State(), S::inProcess);
}

TEST_F(StateMachineTest, AuthoredHookOnFinishRunsBeforeTheMachineMovesOn) {
  Build(2);
  {
    Scene::CreationBatch batch(scene);
    auto& hook = scene.CreateObject("Hook").AddComponent<JournalHook>();
    hook.controller = steps[0];
    hook.action = OnActionEnum::OnFinish;
    hook.journal = &journal;
    hook.machine = machine;
  }
  machine->Execute();
  FinishCurrent(1.0f);
  // The index in the entry is the proof: had the machine already moved on when the hook ran, the
  // text would read current=1 and this search would find nothing.
  const auto hook = std::find(journal.begin(), journal.end(), "hook.OnFinish current=0");
  const auto change = std::find(journal.begin(), journal.end(), "OnChange s1");
  ASSERT_NE(hook, journal.end());
  EXPECT_LT(hook, change);
}

TEST_F(StateMachineTest, TryGetControllerFindsTheFirstOfAKind) {
  // Steps 0 and 1 are plain TestSteps and step 2 is an OtherStep, so the first search has to stop
  // at the front and the second has to pass two steps that do not match.
  Build(3, /*otherLast=*/true);
  TestStep* test = nullptr;
  ASSERT_TRUE(machine->TryGetController(test));
  EXPECT_EQ(test, steps[0]);  // OtherStep derives from TestStep, but comes later
  OtherStep* other = nullptr;
  ASSERT_TRUE(machine->TryGetController(other));
  EXPECT_EQ(other, steps[2]);
  ProgressStep& outside = scene.CreateObject("Outside").AddComponent<ProgressStep>();
  ProgressStep* none = &outside;  // the result is cleared, not left as it was
  EXPECT_FALSE(machine->TryGetController(none));
  EXPECT_EQ(none, nullptr);
}

TEST_F(StateMachineTest, EmptyMachineDoesNothingAndIsAContentError) {
  Build(0);
  machine->Execute();
  EXPECT_EQ(machine->CurrentIndex(), -1);
  scene.Tick(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(machine->IsEnabled());  // the per-frame handler found no current step
  // Running a machine without steps raises no event at all, so validation is where the empty list
  // gets reported.
  const ValidationReport report = ValidateScene(scene);
  ASSERT_TRUE(report.HasErrors());
  EXPECT_NE(report.Text().find("Level: ControllerStateMachine.controllers has no steps"),
            std::string::npos)
      << report.Text();
}

TEST_F(StateMachineTest, DestroyingTheMachineReleasesItsStep) {
  Build(2);
  machine->Execute();
  // One handler belongs to the journal and one to the machine.
  EXPECT_EQ(steps[0]->OnFinish.Count(), 2u);
  // Only the machine goes; the steps live on, so a handler left behind would refer to a destroyed
  // component. The step that was running is disabled as well.
  scene.DestroyNow(machine);
  EXPECT_EQ(steps[0]->OnFinish.Count(), 1u);
  EXPECT_FALSE(steps[0]->IsEnabled());
}

TEST_F(StateMachineTest, InputForwardersReachOnlyACurrentStep) {
  Build(1);
  UIDrag& touch = scene.CreateObject("surface").AddComponent<UIDrag>();
  PointerEventData press;
  press.position = Vec2(10, 20);
  touch.OnPointerDown(press);

  machine->InputDown(touch);  // no current step yet: nothing happens
  machine->Execute();
  // Execute only lets the step appear. This tick brings it to processing, the state in which it
  // takes input.
  scene.Tick();
  ASSERT_EQ(steps[0]->State(), S::inProcess);
  machine->InputDown(touch);
  EXPECT_TRUE(steps[0]->HasInput());
  EXPECT_EQ(steps[0]->InputPositionUI(), Vec3(10, 20, 0));
  // InputUp also needs the step enabled.
  steps[0]->SetEnabled(false);
  machine->InputUp(touch);
  // The ignored release leaves the input held, so a step disabled during a touch keeps it until it
  // is enabled and released again.
  EXPECT_TRUE(steps[0]->HasInput());
  steps[0]->SetEnabled(true);
  machine->InputUp(touch);
  EXPECT_FALSE(steps[0]->HasInput());
}

}  // namespace
}  // namespace dabble::test
