/*
 * Plays whole levels from load to outcome without a UI. The first tick makes the level copy,
 * StartLevel moves it to process, poses the character and starts the first step, and further ticks
 * carry the steps through until the step machine raises its outcome and the level turns to win.
 * Listeners attach to the copy, so they can only be added after that first tick. The remaining
 * cases read the same content through the run report and the content validation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "engine/platform/run_report.h"
#include "game/frame/content_validation.h"
#include "tests/game/frame/level_fixture.h"

namespace dabble::test {
namespace {

class LevelRunTest : public LevelFixture {
 protected:
  // Ticks until the level leaves `process` (at most `seconds` of game time).
  void RunUntilEnd(LevelMaster& level, float seconds = 10) {
    // At 60 ticks per second the default 10 seconds allow 600 ticks. Hitting the limit raises no
    // failure here, so callers must check the state themselves.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && level.State() == LevelState::process; ++i) scene.Tick();
  }
};

TEST_F(LevelRunTest, ThreeStepLevelRunsThroughToTheWinAndMovesOn) {
  AddTemplate(3);
  AddTemplate(2);
  LevelManager& m = AddManager();
  std::vector<LevelMaster*> started;
  m.OnLevelStarted.Add(&m, [&started](LevelMaster* l) { started.push_back(l); });
  scene.Tick();
  LevelMaster* level = m.CurrentLevel();
  ASSERT_NE(level, nullptr);

  std::vector<std::string> events;
  level->OnChangeState.Add(level, [&events](LevelState from, LevelState to) {
    events.push_back(std::string(LevelStateName(from)).append("->").append(LevelStateName(to)));
  });
  ControllerStateMachine* machine = level->Controllers();
  // The level subscribed to this event during the load, ahead of the test. Its handler runs first,
  // which is why "process->win" comes before "OnWin" in the expected list.
  machine->OnWin.Add(level, [&events] { events.emplace_back("OnWin"); });
  machine->OnFail.Add(level, [&events] { events.emplace_back("OnFail"); });
  std::vector<std::string> phases;
  for (size_t i = 0; i < machine->controllers.size(); ++i) {
    JournalEvents(*machine->controllers[i], *level, std::string("s").append(std::to_string(i)),
                  phases);
  }

  m.StartLevel();
  EXPECT_EQ(started, std::vector<LevelMaster*>{level});
  EXPECT_EQ(level->State(), LevelState::process);
  EXPECT_EQ(level->Character()->Animation()->State(), AnimState::inPose);
  // The first step enters its appear phase inside StartLevel, before another tick.
  EXPECT_EQ(machine->Current()->State(), ControllerState::inAppear);

  RunUntilEnd(*level);
  EXPECT_EQ(level->State(), LevelState::win);
  EXPECT_EQ(events, (std::vector<std::string>{"start->process", "process->win", "OnWin"}));
  // Five events for each of three steps, 15 in all. The fixed order also proves that steps do not
  // overlap: s0.OnFinish has to come before s1.OnAppear.
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) {
    const std::string s = std::string("s").append(std::to_string(i));
    for (const char* e :
         {".OnAppear", ".OnAppearHandleEnd", ".OnHide", ".OnHideHandleEnd", ".OnFinish"}) {
      expected.push_back(s + e);
    }
  }
  EXPECT_EQ(phases, expected);
  for (const auto& step : machine->controllers) EXPECT_EQ(step->Progress(), 1.0f);

  // Winning does not load the next level by itself in this scene; the move takes this explicit
  // call.
  m.NextLevel();
  EXPECT_EQ(RunningIndex(m), 1);
  EXPECT_EQ(Stored("CurrentLevelCount"), 1);
  EXPECT_EQ(Stored("LastLevelIndex"), 1);
  // Compares the whole log, so any extra line from the steps or the load would fail here.
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"GL Level Start 1", "GL Level Complete 1"}));
}

TEST_F(LevelRunTest, LastStepWithoutProgressStillEndsInWin) {
  LevelTemplate& t = AddTemplate(1, 0.0f);  // progress stays 0: only a finish request ends it
  // Changed on the template before the first tick, because the running level is a copy made then.
  // Without the delay the step is past appearing after the two ticks below.
  t.steps[0]->appearDelay = 0;
  LevelManager& m = AddManager();
  scene.Tick();
  LevelMaster* level = m.CurrentLevel();
  bool failed = false;
  level->Controllers()->OnFail.Add(level, [&failed] { failed = true; });
  m.StartLevel();
  scene.Tick(2);
  // Finishing at progress 0 makes the machine raise OnFail, yet the level still ends in win.
  level->Controllers()->Current()->Finish();
  RunUntilEnd(*level);
  EXPECT_TRUE(failed);
  EXPECT_EQ(level->State(), LevelState::win);
}

TEST_F(LevelRunTest, LoadSubscribesTheLevelOnceToEachOutcome) {
  AddTemplate(1);
  LevelManager& m = AddManager();
  scene.Tick();
  ControllerStateMachine* machine = m.CurrentLevel()->Controllers();
  // The one subscriber is the level itself; a second subscription would handle the same outcome
  // twice.
  EXPECT_EQ(machine->OnWin.Count(), 1u);
  EXPECT_EQ(machine->OnFail.Count(), 1u);
}

TEST_F(LevelRunTest, ReportShowsTheLevelAndItsCurrentStep) {
  AddTemplate(3, 1.0f);
  LevelManager& m = AddManager();
  scene.Tick();
  // The reported number counts from 1 while the index counts from 0, and the step is null until
  // the level starts.
  const std::string before = scene.Service<RunReport>().ToJson();
  EXPECT_NE(before.find("\"level\": {\"number\":1,\"index\":0,\"state\":\"start\",\"step\":null}"),
            std::string::npos)
      << before;
  m.StartLevel();
  // 30 ticks are 0.5 s: 0.1 s of appearing leaves about 0.4 s at rate 1, so the step is still in
  // process. The expected text stops before the progress value for that reason.
  scene.Tick(30);  // 0.1 s appearing, then processing at 1 per second
  const std::string during = scene.Service<RunReport>().ToJson();
  EXPECT_NE(during.find("\"state\":\"process\",\"step\":{\"index\":0,\"kind\":\"ProgressStep\","
                        "\"state\":\"inProcess\",\"progress\":"),
            std::string::npos)
      << during;
  scene.DestroyNow(&m.Owner());
  EXPECT_EQ(scene.Service<RunReport>().ToJson().find("\"level\""), std::string::npos);
}

TEST_F(LevelRunTest, ValidationNamesEveryMissingReferenceInOneMessage) {
  LevelTemplate& t = AddTemplate(2);
  t.master->targetImage.reset();
  // Two steps occupy entries 0 and 1, so the empty one is reported as controllers[2]. The canvas
  // and collider messages come from references the fixture leaves unset.
  t.master->controllers->controllers.emplace_back(nullptr);
  AddManager();
  // True means that errors were found; all of them arrive in a single log line.
  EXPECT_TRUE(ValidateContent(scene));
  const auto& lines = scene.GetLog().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  const std::string& text = lines[0].text;
  for (const char* where : {"Level 0: LevelMaster.targetImage is not set",
                            "Level 0/Steps: ControllerStateMachine.controllers[2] is not set",
                            "Level 0/Character: Character.paintCanvas is not set",
                            "Level 0/Character: Character.coll is not set"}) {
    EXPECT_NE(text.find(where), std::string::npos) << where << "\n" << text;
  }
}

TEST(ContentValidationTest, CleanContentPassesSilently) {
  Scene scene;
  scene.GetLog().ClearSinks();
  SceneObject& level = scene.CreateTemplate("Level");
  auto& machine = level.AddComponent<ControllerStateMachine>();
  machine.controllers.emplace_back(&scene.CreateObject("Step", &level).AddComponent<TestStep>());
  // With nothing missing the result is false and the log stays empty.
  EXPECT_FALSE(ValidateContent(scene));
  EXPECT_TRUE(scene.GetLog().Lines().empty());
}

}  // namespace
}  // namespace dabble::test
