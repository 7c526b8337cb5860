// The player bot in the game-like UI scene, through the real pointer routing: levels of a camera
// step, a selector, free paint and decor steps (touch and drag mode) and a path paint step are
// played from the start panel to the next level, with restarts, and the play record shows what
// happened.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/app_control.h"
#include "engine/platform/run_report.h"
#include "game/autoplay/play_record.h"
#include "game/autoplay/player_bot.h"
#include "game/decor/controller_decor_placer.h"
#include "game/decor/holder_decor.h"
#include "tests/game/ui/level_loop_rig.h"

namespace dabble::testing {
namespace {

struct BotRig : LevelLoopRig {
  // A step of kind Step without a path holding the tool `toolName`: touch mode under the
  // finger, else drag mode.
  template <class Step>
  Step& AddFreeStep(LevelParts& parts, const std::string& name, CameraObject& cam, bool touch,
                    const std::string& toolName) {
    auto& step = AddStep<Step>(parts, name);
    SceneObject& o = step.Owner();
    step.follower = o.AddComponent<PathFollower>();
    step.cam = cam;
    step.targetLayer = 1u << kLayer;
    step.tool = AddTool(o, toolName);
    step.touchMove = touch;
    step.hideDelay = 0.2f;
    step.localHideToolPos = {2.0f, -3.0f, 2.0f};
    return step;
  }

  ControllerPaint& AddFreePaint(LevelParts& parts, const std::string& name, CameraObject& cam,
                                bool touch) {
    auto& step = AddFreeStep<ControllerPaint>(parts, name, cam, touch, "Brush Tool");
    step.action = step.Owner().AddComponent<PaintActionCircle>();
    step.autoFinish = false;
    AddUIHook(step, OnActionEnum::OnAppear, UIState::Process);
    return step;
  }

  // A free decor step with three spots on the quad.
  ControllerDecorPlacer& AddFreeDecor(LevelParts& parts, const std::string& name, CameraObject& cam,
                                      bool touch) {
    auto& step = AddFreeStep<ControllerDecorPlacer>(parts, name, cam, touch, "Hand");
    SceneObject& o = step.Owner();
    // The finger's ray starts this far in front of the view: near the quad, so every spot
    // lies under some point of the screen.
    step.nearTouch = 3.5f;
    SceneObject& holderObject = scene.CreateObject("Spots", &o);
    auto& holder = holderObject.AddComponent<HolderDecor>();
    holder.hintTemplate = scene.CreateTemplate("Hint");
    for (Vec3 p : {Vec3(-0.5f, 0.4f, 0), Vec3(0.3f, -0.6f, 0), Vec3(0.6f, 0.5f, 0)}) {
      SceneObject& spot = scene.CreateObject("Spot", &holderObject);
      spot.GetTransform().SetPosition(p);
      holder.points.emplace_back(spot.GetTransform());
    }
    step.decor = holder;
    step.decorTemplate = scene.CreateTemplate("Bow");
    AddUIHook(step, OnActionEnum::OnAppear, UIState::Process);
    return step;
  }

  // Levels of a camera step, a selector (with `stencil`, if given), the two free paint steps,
  // the two free decor steps and a path paint step.
  explicit BotRig(int levelCount, std::shared_ptr<Texture2D> stencil = nullptr) {
    std::vector<LevelBuilder> builders;
    for (int i = 0; i < levelCount; ++i) {
      builders.push_back([this, stencil](SceneObject& root, LevelMaster& level) {
        LevelParts parts = AddCharacterAndMachine(root, level);
        CameraObject& near = AddCameraObject(root, "Near Camera", {0, 0, -4});
        AddLookStep(parts, near);
        AddChooseStep(
            parts, near,
            {Rgba32{200, 20, 20, 255}, Rgba32{20, 20, 200, 255}, Rgba32{20, 200, 20, 255}})
            .stencil = stencil;

        AddFreePaint(parts, "Paint Touch", near, true);
        AddFreePaint(parts, "Paint Drag", near, false);
        AddFreeDecor(parts, "Decor Touch", near, true);
        AddFreeDecor(parts, "Decor Drag", near, false);
        // Last: a free step's progress stays 0, which would make the level a fail.
        ControllerPaint& paint = AddPathPaint(parts, "Paint Path", near);
        paint.localHideToolPos = {2.0f, -3.0f, 2.0f};
        // Not self-finishing: the in-level panel hides restart and finish for a self-finishing
        // step and shows them again only if its late handler sees the step processing at
        // progress 1, which a path step that completes by itself never is; the next level's
        // camera step would be left without its finish button.
        paint.autoFinish = false;
        AddUIHook(paint, OnActionEnum::OnAppear, UIState::Process);
      });
    }
    Build(builders);
  }

  // Adds the recorder and the bot.
  void AddBot(uint64_t seed, int levelsToPlay, float restartChance) {
    SceneObject& o = scene.CreateObject("Autoplay");
    record = &o.AddComponent<PlayRecord>();
    bot = &o.AddComponent<PlayerBot>();
    bot->seed = seed;
    bot->levels = levelsToPlay;
    bot->restartChance = restartChance;
  }

  // Runs until the bot ends the run (at most `limit` frames), calling `everyFrame` before each
  // frame; any error line fails the test. The exit code the bot asked for.
  std::optional<int> RunBot(int limit = 60 * 300, const std::function<void()>& everyFrame = {}) {
    FramesUntil(
        [&] {
          if (everyFrame) everyFrame();
          return scene.Service<AppControl>().QuitRequested().has_value();
        },
        limit);
    for (const LogLine& line : scene.GetLog().Lines()) {
      if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
    }
    return scene.Service<AppControl>().QuitRequested();
  }

  std::optional<int> Play(uint64_t seed, int levelsToPlay, float restartChance,
                          int limit = 60 * 300) {
    AddBot(seed, levelsToPlay, restartChance);
    return RunBot(limit);
  }

  PlayRecord* record = nullptr;
  PlayerBot* bot = nullptr;
};

TEST(PlayerBotTest, PlaysEveryStepKindOfTheLevelsAskedForAndEndsTheRun) {
  BotRig rig(3);
  EXPECT_EQ(rig.Play(3, 2, 0.0f), std::optional<int>(0));
  EXPECT_EQ(rig.bot->LevelsPlayed(), 2);
  EXPECT_EQ(rig.levels->CurrentLevelCount(), 2);
  EXPECT_EQ(rig.RunningTemplate(), 2);  // the third level waits on its start panel
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);

  const auto& played = rig.record->Levels();
  ASSERT_EQ(played.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const PlayRecord::LevelRun& level = played[i];
    EXPECT_EQ(level.number, i + 1);
    EXPECT_EQ(level.index, i);
    EXPECT_EQ(level.outcome, "win");
    ASSERT_EQ(level.steps.size(), 7u);
    const struct {
      const char* kind;
      const char* mode;
    } expected[] = {{"camera", "blend"}, {"selector", ""},  {"paint", "touch"}, {"paint", "drag"},
                    {"decor", "touch"},  {"decor", "drag"}, {"paint", "path"}};
    for (size_t s = 0; s < level.steps.size(); ++s) {
      SCOPED_TRACE(level.steps[s].name);
      EXPECT_EQ(level.steps[s].kind, expected[s].kind);
      EXPECT_EQ(level.steps[s].mode, expected[s].mode);
      EXPECT_FALSE(level.steps[s].restarted);
      EXPECT_LE(level.steps[s].appearAt, level.steps[s].processAt);
      EXPECT_LE(level.steps[s].processAt, level.steps[s].hideAt);
      EXPECT_LE(level.steps[s].hideAt, level.steps[s].endAt);
      if (level.steps[s].kind == "decor") {
        EXPECT_EQ(level.steps[s].decorations, 3);  // every hint was tapped
      } else if (s >= 2) {
        // No stencil: everything painted counts as inside.
        EXPECT_GT(level.steps[s].paintedInside, 20);
        EXPECT_EQ(level.steps[s].paintedOutside, 0);
      }
    }
    // The bot watched the win sequence before it pressed next.
    EXPECT_GT(level.winShownAt, level.steps.back().endAt - 1e-4f);
    EXPECT_NEAR(level.bubbleAt - level.winShownAt, UIPanelWin::kBarDelay + rig.win->ProgressWait(),
                kLoopFrame + 1e-4f);
  }
}

TEST(PlayerBotTest, RestartsPlayTheStepAgainAndTheLevelStillEnds) {
  BotRig rig(1);
  EXPECT_EQ(rig.Play(5, 1, 1.0f), std::optional<int>(0));
  EXPECT_GT(rig.bot->Restarts(), 0);
  ASSERT_EQ(rig.record->Levels().size(), 1u);
  const auto& steps = rig.record->Levels()[0].steps;
  int restarted = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].restarted) continue;
    ++restarted;
    // The next run is the same step, played again to its end.
    ASSERT_LT(i + 1, steps.size());
    EXPECT_EQ(steps[i + 1].name, steps[i].name);
    EXPECT_GE(steps[i + 1].appearAt, steps[i].appearAt);
  }
  EXPECT_EQ(restarted, rig.bot->Restarts());
  EXPECT_EQ(rig.record->Levels()[0].outcome, "win");
}

// A level copy's steps often take the memory of the copy before them; a step restarted there
// must not keep the new one from its own restart (nor the run from drawing for it).
TEST(PlayerBotTest, EveryLevelCopyGetsItsOwnRestarts) {
  BotRig rig(1);
  EXPECT_EQ(rig.Play(5, 3, 1.0f), std::optional<int>(0));
  ASSERT_EQ(rig.record->Levels().size(), 3u);
  for (const auto& level : rig.record->Levels()) {
    int restarted = 0;
    for (const auto& step : level.steps) restarted += step.restarted;
    EXPECT_GT(restarted, 0) << "level " << level.number;
  }
}

TEST(PlayerBotTest, PaintFallsOnlyInsideTheStencil) {
  auto stencil = std::make_shared<Texture2D>(LevelLoopRig::kCanvasSize, LevelLoopRig::kCanvasSize);
  auto pixels = stencil->MutablePixels();
  for (int y = 0; y < LevelLoopRig::kCanvasSize; ++y) {
    for (int x = 0; x < LevelLoopRig::kCanvasSize; ++x) {
      const bool open = x < LevelLoopRig::kCanvasSize / 2;
      pixels[x + y * LevelLoopRig::kCanvasSize] =
          open ? Rgba32{255, 255, 255, 255} : Rgba32{0, 0, 0, 255};
    }
  }
  BotRig rig(1, stencil);
  EXPECT_EQ(rig.Play(9, 1, 0.0f), std::optional<int>(0));
  ASSERT_EQ(rig.record->Levels().size(), 1u);
  int inside = 0;
  for (const auto& step : rig.record->Levels()[0].steps) {
    if (!step.paint) continue;
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.paintedOutside, 0);
    inside += step.paintedInside;
  }
  EXPECT_GT(inside, 50);
}

// A finger held past a path's end leaves the path step unable to complete on release; the bot
// (here made to overshoot by a follower too fast to stop in time) ends it with the finish flag.
TEST(PlayerBotTest, APathHeldPastItsEndIsEndedWithTheFinishFlag) {
  BotRig rig(1);
  rig.AddBot(3, 1, 0.0f);
  rig.bot->stuckSeconds = 20.0f;
  bool overshot = false;
  const auto result = rig.RunBot(60 * 120, [&] {
    const LevelMaster* level = rig.levels->CurrentLevel();
    const auto* step =
        level ? dynamic_cast<ControllerPaint*>(level->Controllers()->Current()) : nullptr;
    if (step && step->PathMode() && step->follower) {
      step->follower->speed = 400.0f;
      overshot = overshot || step->follower->Percent() > 1.5f;
    }
  });
  EXPECT_TRUE(overshot);
  EXPECT_EQ(result, std::optional<int>(0));
  ASSERT_EQ(rig.record->Levels().size(), 1u);
  EXPECT_EQ(rig.record->Levels()[0].outcome, "win");
  EXPECT_EQ(rig.record->Levels()[0].steps.back().mode, "path");
}

// A level found already ended (its win panel up, as after the monkey's input) is moved on from
// but not counted: the bot plays the next one before its one-level run ends.
TEST(PlayerBotTest, ALevelFoundEndedIsNotCountedAsPlayed) {
  BotRig rig(1);
  rig.scene.Tick();  // the stored level loads
  LevelMaster* level = rig.levels->CurrentLevel();
  ASSERT_NE(level, nullptr);
  level->GameStart();
  level->GameWin();
  rig.FramesUntil([&] { return rig.ui->CurentState() == UIState::Win; }, 60 * 5);
  ASSERT_EQ(rig.ui->CurentState(), UIState::Win);
  EXPECT_EQ(rig.Play(3, 1, 0.0f), std::optional<int>(0));
  EXPECT_EQ(rig.bot->LevelsPlayed(), 1);
  EXPECT_EQ(rig.levels->CurrentLevelCount(), 2);  // the ended one and the one the bot played
  ASSERT_FALSE(rig.record->Levels().empty());
  EXPECT_EQ(rig.record->Levels().back().outcome, "win");
}

std::string Report(uint64_t seed) {
  BotRig rig(2);
  rig.Play(seed, 2, 0.5f);
  return rig.scene.Service<RunReport>().ToJson();
}

TEST(PlayerBotTest, TheSameSeedGivesTheSameRun) {
  const std::string first = Report(11);
  EXPECT_NE(first.find("\"levels\""), std::string::npos);
  EXPECT_EQ(Report(11), first);
}

TEST(PlayerBotTest, AStuckRunEndsWithAnError) {
  BotRig rig(1);
  // A camera step without a way on: its finish button is gone.
  rig.process->finishButton->Owner().SetActive(false);
  rig.process->restartButton->Owner().SetActive(false);
  SceneObject& o = rig.scene.CreateObject("Autoplay");
  PlayerBot& bot = o.AddComponent<PlayerBot>();
  bot.stuckSeconds = 5.0f;
  rig.FramesUntil([&] { return rig.scene.Service<AppControl>().QuitRequested().has_value(); },
                  60 * 20);
  EXPECT_EQ(rig.scene.Service<AppControl>().QuitRequested(), std::optional<int>(1));
  bool logged = false;
  for (const LogLine& line : rig.scene.GetLog().Lines()) {
    logged = logged || (line.level == LogLevel::Error && line.text.find("autoplay: stuck") == 0);
  }
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace dabble::testing
