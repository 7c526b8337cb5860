/*
 * Runs the tutorial master in a small game of level templates, a UI and a hand cursor, and checks
 * when the demonstration is allowed, shown and ended. The master decides at its first tick, but
 * the hand appears only once the target level starts, so the tests tick once, call StartLevel and
 * then advance in frames of 1/60 s. A hidden step comes back by itself unless it has finished. The
 * master moves on when a step finishes, and ends for good when the target level is won, skipped or
 * restarted.
 */
#include "game/tutorial/ui_tutorial_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "engine/render/camera.h"
#include "game/base/camera_brain.h"
#include "game/steps/controller_state_machine.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "tests/game/tutorial/tutorial_rig.h"

namespace dabble {
namespace {

using test::TutorialRig;

struct LaunchCase {
  const char* name;
  int storedCount;     // completed levels in the store at launch
  bool storedPassed0;  // "TutorialPassed0" already 1
  int targetLevel;
  bool enableTutorial;
  bool withStep;
  bool runs;
};

class UITutorialMasterLaunch : public TutorialRig,
                               public ::testing::WithParamInterface<LaunchCase> {};

// A rejected tutorial deactivates its own object and writes nothing; an accepted one stores its
// passed key at once and keeps its step disabled until the level starts.
TEST_P(UITutorialMasterLaunch, DecidesAtItsFirstFrame) {
  const LaunchCase& c = GetParam();
  // Three templates, so that level 2 exists for the cases that store or target it.
  for (int i = 0; i < 3; ++i) AddLevel(false);
  store().SetInt("CurrentLevelCount", c.storedCount);
  if (c.storedPassed0) store().SetInt("TutorialPassed0", 1);
  data->enableTutorial = c.enableTutorial;
  LevelManager& levels = AddManager();
  if (c.withStep) {
    AddTutorial<UITutorialSubTest>(c.targetLevel);
  } else {
    AddTutorial<>(c.targetLevel);
  }
  const std::string key = "TutorialPassed" + std::to_string(c.targetLevel);
  // SecondLaunch has the key before the tick, so the rejected cases compare its presence before
  // and after rather than expect it missing.
  const bool hadKey = store().Has(key);
  scene.Tick(1);

  // Disabled in both outcomes: a rejected master is done, and with a single step an accepted one
  // has no later step to wait for.
  EXPECT_FALSE(master->IsEnabled());
  EXPECT_EQ(master->Owner().ActiveSelf(), c.runs);
  if (c.runs) {
    // Stored before anything is shown: leaving now still counts as having seen it.
    EXPECT_EQ(store().GetInt(key, 0), 1);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(steps[0]->IsEnabled());
    levels.StartLevel();
    EXPECT_TRUE(steps[0]->IsEnabled());
    EXPECT_TRUE(steps[0]->IsActive());
    scene.Tick(12);
    EXPECT_GT(Alpha(), 0.0f);
  } else {
    EXPECT_EQ(store().Has(key), hadKey);  // nothing written
  }
}

// FreshStore runs, and each of the next four cases changes one thing in it that alone must stop
// the tutorial. The last case shows that the passed key is kept per level: level 0 is marked as
// passed, yet target 2 with a stored count of 2 still runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, UITutorialMasterLaunch,
    ::testing::Values(LaunchCase{"FreshStore", 0, false, 0, true, true, true},
                      LaunchCase{"SecondLaunch", 0, true, 0, true, true, false},
                      LaunchCase{"TutorialDisabled", 0, false, 0, false, true, false},
                      LaunchCase{"AnotherLevel", 2, false, 0, true, true, false},
                      LaunchCase{"NoSteps", 0, false, 0, true, false, false},
                      LaunchCase{"NewTargetAfterTheOldOnePassed", 2, true, 2, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

class UITutorialMasterTest : public TutorialRig {
 protected:
  // Launches with the tutorial on level 0 and starts that level.
  // With `drawing` each level ends in a drawing step that stays in process, so the target
  // level does not end while the test watches.
  template <class... Steps>
  LevelManager& LaunchAndStart(bool drawing = true) {
    AddLevel(drawing);
    AddLevel(drawing);
    LevelManager& levels = AddManager();
    AddTutorial<Steps...>();
    scene.Tick(1);
    levels.StartLevel();
    return levels;
  }
  // Rounds to the nearest whole frame, so 0.45 s gives 27; plain truncation could lose a frame to
  // float error.
  void TickSeconds(float seconds) { scene.Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(UITutorialMasterTest, DemonstrationLoopsEveryOnePointNineSecondsFromAboveTheButton) {
  LaunchAndStart<UITutorialSubTest>();
  const UITutorialSubTest& step = *steps[0];
  EXPECT_EQ(step.ButtonPosition(), kButton);
  // A screen 1920 pixels high: the hand enters 384 pixels above the button.
  EXPECT_EQ(step.CursorOffset(), kButton + Vec2(0.0f, 384.0f));
  const Vec3 entry(kButton + Vec2(0.0f, 384.0f), 0.0f);
  const Vec3 tap(kButton, 0.0f);

  // Put off its rest scale on purpose, so the check below proves that the start of the loop
  // restores it.
  cursor->Transform().SetLocalScale(Vec3(0.5f));
  scene.Tick(1);
  EXPECT_EQ(HandAt(), entry);
  EXPECT_EQ(cursor->Transform().LocalScale(), cursor->Scale());
  EXPECT_FALSE(master->IsEnabled());  // one step: nothing left to move on to
  TickSeconds(0.2f);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_GT(HandAt().y, tap.y);
  TickSeconds(0.5f);  // 0.7 s: on the button
  EXPECT_EQ(HandAt(), tap);
  TickSeconds(0.1f);  // clicking
  EXPECT_LT(cursor->Transform().LocalScale().x, cursor->Scale().x * 1.5f);
  EXPECT_NE(cursor->Transform().LocalScale(), cursor->Scale());
  TickSeconds(0.4f);  // 1.2 s: the click is over
  EXPECT_EQ(cursor->Transform().LocalScale(), cursor->Scale());
  TickSeconds(0.2f);
  EXPECT_EQ(Alpha(), 0.0f);
  // 85 frames have passed since StartLevel; 27 more make 112, two short of the 114 frames of a 1.9
  // s loop. The 6 after that reach frame 118, four into the next loop, where the hand is still at
  // its entry point.
  TickSeconds(0.45f);  // in the pause
  EXPECT_EQ(HandAt(), tap);
  TickSeconds(0.1f);  // 1.9 s passed: the next loop starts at its first part
  EXPECT_EQ(HandAt(), entry);
  TickSeconds(5.0f);
  EXPECT_TRUE(step.IsActive());  // it keeps looping
}

TEST_F(UITutorialMasterTest, TapPointIsTakenAgainEachTimeTheDemonstrationStarts) {
  LaunchAndStart<UITutorialSubTest>();
  PlaceButton(Vec2(700.0f, 100.0f));
  TickSeconds(1.0f);
  EXPECT_EQ(HandAt(), Vec3(kButton, 0.0f));  // the running loop keeps its point

  steps[0]->Hide();
  steps[0]->Show();
  EXPECT_EQ(steps[0]->ButtonPosition(), Vec2(700.0f, 100.0f));
  TickSeconds(0.8f);
  EXPECT_EQ(HandAt(), Vec3(700.0f, 100.0f, 0.0f));
}

TEST_F(UITutorialMasterTest, SceneObjectTargetIsProjectedThroughTheCamera) {
  CameraBrain::ResetDefault();
  SceneObject& cameraObject = scene.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
  Camera& camera = cameraObject.AddComponent<Camera>();
  cameraObject.AddComponent<CameraBrain>().cam = &camera;
  SceneObject& prop = scene.CreateObject("Prop");
  prop.GetTransform().SetPosition(Vec3(1.0f, 2.0f, 0.0f));

  AddLevel(false);
  LevelManager& levels = AddManager();
  AddTutorial<UITutorialSubTest>();
  steps[0]->tapTarget = &prop.GetTransform();
  scene.Tick(1);
  levels.StartLevel();
  const Vec3 screen = camera.WorldToScreenPoint(Vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(steps[0]->ButtonPosition(), Vec2(screen.x, screen.y));
  // Rules out both sides being zero, which would satisfy the equality above without a projection.
  EXPECT_NE(steps[0]->ButtonPosition(), Vec2(0.0f));
}

TEST_F(UITutorialMasterTest, HiddenStepStopsInPlaceAndShowsAgainAfterTimeToRepeat) {
  LaunchAndStart<UITutorialSubTest>();
  TickSeconds(0.5f);
  steps[0]->Hide();
  const Vec3 stopped = HandAt();
  TickSeconds(0.25f);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(HandAt(), stopped);
  EXPECT_FALSE(steps[0]->IsActive());
  // This wait ends 4.75 s after the hide and the next one at 5.25 s, so the repeat must come
  // between the two.
  TickSeconds(4.5f);
  EXPECT_FALSE(steps[0]->IsActive());
  TickSeconds(0.5f);
  EXPECT_TRUE(steps[0]->IsActive());
  TickSeconds(0.1f);
  EXPECT_GT(Alpha(), 0.0f);
}

TEST_F(UITutorialMasterTest, PressOnADrawingStepFinishesThePressStepAndTheMasterMovesOn) {
  LevelManager& levels = LaunchAndStart<UITutorialSubPress, UITutorialSubTest>();
  ui->SetCurentState(UIState::Process);
  const ControllerStateMachine& machine = *levels.CurrentLevel()->Controllers();
  Press();  // the first step is not a drawing step
  TickSeconds(0.1f);
  EXPECT_FALSE(steps[0]->IsFinished());
  // Gives the self-finishing step time to end, so that the machine reaches the cast step. The
  // assertions below stop the test if it has not, as the later presses depend on it.
  TickSeconds(1.0f);
  ASSERT_NE(dynamic_cast<const test::IdleCast*>(machine.Current()), nullptr);
  ASSERT_EQ(machine.Current()->State(), ControllerState::inProcess);

  ui->SetCurentState(UIState::Start);  // the process panel takes no input
  Press();
  EXPECT_FALSE(steps[0]->IsFinished());
  TickSeconds(0.3f);
  ui->SetCurentState(UIState::Process);

  Press();
  EXPECT_TRUE(steps[0]->IsFinished());
  EXPECT_FALSE(steps[0]->IsActive());
  // The press finishes and hides the step at once, but the master moves on in its next frame, so
  // the index is still 0 here.
  EXPECT_EQ(master->ActiveIndex(), 0);
  scene.Tick(1);
  EXPECT_EQ(master->ActiveIndex(), 1);
  EXPECT_FALSE(steps[0]->IsEnabled());
  EXPECT_TRUE(steps[1]->IsEnabled());
  EXPECT_TRUE(steps[1]->IsActive());
  scene.Tick(1);
  EXPECT_FALSE(master->IsEnabled());  // the last step is active
}

TEST_F(UITutorialMasterTest, FinishedPressStepStaysHidden) {
  LaunchAndStart<UITutorialSubPress>();
  ui->SetCurentState(UIState::Process);
  TickSeconds(1.0f);
  Press();
  ASSERT_TRUE(steps[0]->IsFinished());
  TickSeconds(0.25f);
  EXPECT_EQ(Alpha(), 0.0f);
  TickSeconds(6.0f);  // past timeToRepeat
  EXPECT_FALSE(steps[0]->IsActive());
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(UITutorialMasterTest, EndOfTheTargetLevelHidesTheStepAndLaterLevelsShowNoHand) {
  // Without a drawing step the level ends by itself, which is what brings the win.
  LevelManager& levels = LaunchAndStart<UITutorialSubTest>(false);
  TickSeconds(0.3f);
  EXPECT_TRUE(steps[0]->IsActive());
  TickSeconds(0.5f);  // the level's only step has finished: won
  ASSERT_EQ(levels.CurrentLevel()->State(), LevelState::win);
  EXPECT_TRUE(master->HasEnded());
  EXPECT_FALSE(steps[0]->IsActive());
  EXPECT_FALSE(steps[0]->IsEnabled());
  TickSeconds(0.25f);
  EXPECT_EQ(Alpha(), 0.0f);

  levels.NextLevel();
  levels.StartLevel();
  TickSeconds(6.0f);
  EXPECT_FALSE(steps[0]->IsActive());
  EXPECT_FALSE(master->IsEnabled());
  EXPECT_EQ(Alpha(), 0.0f);
}

// One way of leaving the target level: `leave` is the LevelManager method to call, before or after
// StartLevel, and `ends` is whether the tutorial is over after it.
struct LeaveCase {
  const char* name;
  bool beforeStart;
  void (LevelManager::*leave)();
  bool ends;
};

class UITutorialMasterLeave : public TutorialRig,
                              public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(UITutorialMasterLeave, LeavingTheTargetLevel) {
  const LeaveCase& c = GetParam();
  AddLevel(false);
  AddLevel(false);
  LevelManager& levels = AddManager();
  AddTutorial<UITutorialSubTest>();
  scene.Tick(1);
  if (!c.beforeStart) levels.StartLevel();
  (levels.*c.leave)();
  EXPECT_EQ(master->HasEnded(), c.ends);
  // Play starts again after each way of leaving. Only the reload keeps the tutorial, so only then
  // is the step active; a restart does not bring it back.
  levels.StartLevel();
  scene.Tick(1);
  EXPECT_EQ(steps[0]->IsActive(), !c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UITutorialMasterLeave,
    ::testing::Values(
        // A reload of the same level before play (the "Start" action) keeps it waiting.
        LeaveCase{"ReloadBeforeStart", true, &LevelManager::LoadStoredLevel, false},
        LeaveCase{"SkipBeforeStart", true, &LevelManager::NextLevel, true},
        LeaveCase{"NextAfterStart", false, &LevelManager::NextLevel, true},
        LeaveCase{"RestartAfterStart", false, &LevelManager::RestartLevel, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UITutorialValidation, NamesMissingReferences) {
  Scene scene;
  scene.GetLog().ClearSinks();
  UITutorialMaster& master = scene.CreateObject("Tutorial").AddComponent<UITutorialMaster>();
  UITutorialSubTest& step = scene.CreateObject("Step").AddComponent<UITutorialSubTest>();
  // The first entry is valid and the second empty, so just index 1 may be reported; comparing the
  // whole list also fixes the order and rules out extra issues.
  master.tutorials = {Ref<UITutorialBase>(&step), Ref<UITutorialBase>()};
  const ValidationReport report = ValidateScene(scene);
  std::vector<std::string> where;
  for (const auto& issue : report.Issues()) where.push_back(issue.where);
  EXPECT_EQ(where, (std::vector<std::string>{"Tutorial: UITutorialMaster.cursor",
                                             "Tutorial: UITutorialMaster.tutorials[1]",
                                             "Step: UITutorialSubTest.tapTarget"}));
}

}  // namespace
}  // namespace dabble
