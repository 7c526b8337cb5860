// The shipped game's content folder (content/game) run headless as the app runs it: it loads and
// passes the content check without an error or a warning, the start panel is the only panel
// shown, a press on the play button starts level 1, and the scripted play of level 1
// (tests/e2e/play_level1.txt, which scripts/play replays) reaches the next level's start panel;
// Skip shows the next level's number, and the tutorial's hand shows only when the tutorial runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/registry/component_types.h"
#include "game/characters/level_character_cache.h"
#include "game/characters/level_character_spawner.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/pointer_script.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/store.h"
#include "tests/support/game_services.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_holder.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_panel.h"
#include "game/economy/money_service.h"
#include "game/frame/content_validation.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/pooling/pool_manager.h"
#include "game/steps/camera_system.h"
#include "game/tutorial/ui_tutorial_cursor.h"
#include "game/tutorial/ui_tutorial_master.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_panel_start.h"
#include "game/ui/ui_text_level.h"

namespace dabble {
namespace {

const std::filesystem::path kRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::filesystem::path kGame = kRoot / "content" / "game";

// One run of the game: a scene as the app makes it, over an in-memory store.
struct GameRun {
  GameRun() {
    ResetGameServices();
    scene.GetLog().ClearSinks();
    scene.GetLog().AddSink([this](const LogLine& line) { lines.push_back(line); });
    scene.GetScreen() = {540, 960};
    scene.SetClock(std::make_unique<FixedClock>(0.0166667));
  }
  ~GameRun() { ResetGameServices(); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Loads the folder the way the app does: the check as templates first, then the scene.
  void Load() {
    SceneLoader loader(types, kGame);
    loader.LoadAssetFiles();
    {
      Scene check;
      loader.LoadScene(check, "scene.json", true);
      ASSERT_TRUE(loader.Problems().Empty()) << loader.Problems().Format();
    }
    loader.LoadScene(scene, "scene.json");
    ASSERT_TRUE(loader.Problems().Empty()) << loader.Problems().Format();
    ASSERT_FALSE(ValidateContent(scene));
  }

  std::vector<std::string> LinesAtOrAbove(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& l : lines) {
      if (static_cast<int>(l.level) >= static_cast<int>(level)) out.push_back(l.text);
    }
    return out;
  }
  bool Logged(const std::string& text) const {
    for (const LogLine& l : lines) {
      if (l.text == text) return true;
    }
    return false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick();
  }
  static Vec2 CentreOf(const Component& c) {
    const auto corners = c.Owner().GetComponent<RectTransform>()->WorldCorners();
    return Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  }
  void Tap(Vec2 at) {
    scene.GetInput().PushPointer({PointerAction::Down, 0, at});
    scene.Tick();
    scene.GetInput().PushPointer({PointerAction::Up, 0, at});
    scene.Tick();
  }

  SceneTypes types = ContentSceneTypes();
  Scene scene;
  std::vector<LogLine> lines;
};

class GameSceneE2E : public ::testing::Test, public GameRun {};

TEST_F(GameSceneE2E, LoadsAndPassesTheContentCheckWithoutErrorsOrWarnings) {
  Load();
  Frames(3);
  EXPECT_TRUE(LinesAtOrAbove(LogLevel::Warning).empty())
      << ::testing::PrintToString(LinesAtOrAbove(LogLevel::Warning));
  ASSERT_NE(LevelManager::Default(), nullptr);
  ASSERT_NE(UIManager::Default(), nullptr);
  ASSERT_NE(PoolManager::Default(), nullptr);
  ASSERT_NE(CameraSystem::Default(), nullptr);
  ASSERT_NE(CameraBrain::Default(), nullptr);
  ASSERT_NE(MoneyService::Default(), nullptr);
  ASSERT_NE(GameData::Default(), nullptr);
  ASSERT_NE(SoundHolder::Default(), nullptr);
  // Every pack the game plays by key.
  for (const char* key :
       {"Music", "CoinDing", "Win", "Fail", "Clean", "Wash", "UIClick", "Whoosh", "Pop"}) {
    const SoundPack* pack = SoundHolder::Default()->GetSoundPack(key);
    ASSERT_NE(pack, nullptr) << key;
    EXPECT_FALSE(pack->sounds.empty()) << key;
  }
  EXPECT_EQ(SoundHolder::Default()->GetSoundPack("Music")->sounds.size(), 2u);
  EXPECT_GE(LevelManager::Default()->levels.size(), 1u);
  // The start money was granted on the first start.
  EXPECT_EQ(MoneyService::Default()->GetMoney(), GameData::Default()->startMoney);
  EXPECT_GT(MoneyService::Default()->GetMoney(), 0u);
}

TEST_F(GameSceneE2E, TheStartPanelIsTheOnlyPanelShown) {
  Load();
  Frames(30);
  UIManager& ui = *UIManager::Default();
  EXPECT_EQ(ui.CurentState(), UIState::Start);
  EXPECT_TRUE(ui.start->IsShown());
  EXPECT_FALSE(ui.select->IsShown());
  EXPECT_FALSE(ui.process->IsShown());
  EXPECT_FALSE(ui.win->IsShown());
  EXPECT_FALSE(ui.fail->IsShown());
  ASSERT_NE(LevelManager::Default()->CurrentLevel(), nullptr);
  EXPECT_EQ(LevelManager::Default()->CurrentLevel()->State(), LevelState::start);
}

TEST_F(GameSceneE2E, MovingOnBuildsTheCharacterPreparedWhileTheLevelPlayed) {
  Load();
  Frames(3);
  LevelManager& manager = *LevelManager::Default();
  ASSERT_GE(manager.levels.size(), 3u);
  LevelCharacterCache& cache = scene.Service<LevelCharacterCache>();
  const auto* second =
      manager.levels[1]->Owner().GetComponentInChildren<LevelCharacterSpawner>(true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(cache.Prefetching(), second->model.get());
  manager.NextLevel();
  EXPECT_EQ(manager.currentLevelIndex, 1);
  EXPECT_EQ(cache.PrefetchedBuilds(), 1);
  Frames(2);

  // Once every level has been completed the next one is drawn at random, ahead: the drawn
  // level's character is prepared while this one plays, and moving on builds from it.
  manager.SetCurrentLevelCount(static_cast<int>(manager.levels.size()));
  manager.RestartLevel();
  Frames(2);
  const int upcoming = manager.UpcomingLevelIndex();
  ASSERT_GE(upcoming, 0);
  EXPECT_NE(upcoming, manager.currentLevelIndex);
  const auto* drawn = manager.levels[static_cast<size_t>(upcoming)]
                          ->Owner()
                          .GetComponentInChildren<LevelCharacterSpawner>(true);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(cache.Prefetching(), drawn->model.get());
  manager.NextLevel();
  EXPECT_EQ(manager.currentLevelIndex, upcoming);
  EXPECT_EQ(cache.PrefetchedBuilds(), 2);
}

TEST_F(GameSceneE2E, APressOnPlayStartsLevelOne) {
  Load();
  Frames(30);
  auto* start = dynamic_cast<UIPanelStart*>(UIManager::Default()->start.Get());
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->Button(), nullptr);
  Tap(CentreOf(*start->Button()));
  Frames(30);
  EXPECT_TRUE(Logged("GL Level Start 1"));
  LevelMaster* level = LevelManager::Default()->CurrentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->State(), LevelState::process);
  EXPECT_FALSE(UIManager::Default()->start->IsShown());
}

TEST_F(GameSceneE2E, TheScriptedPlayOfLevelOneReachesTheNextLevel) {
  Load();
  auto parsed = PointerScript::Load(kRoot / "tests" / "e2e" / "play_level1.txt");
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  for (int64_t frame = 0; frame < 2400; ++frame) {
    parsed.script.PushFrame(frame, scene.GetInput());
    scene.Tick();
  }
  EXPECT_TRUE(Logged("GL Level Start 1"));
  EXPECT_TRUE(Logged("GL Level Complete 1"));
  EXPECT_EQ(LevelManager::Default()->CurrentLevelCount(), 1);
  // The second template of the list is the one waiting behind the start panel.
  EXPECT_EQ(LevelManager::Default()->currentLevelIndex,
            LevelManager::Default()->levels.size() > 1 ? 1 : 0);
  EXPECT_EQ(UIManager::Default()->CurentState(), UIState::Start);
  EXPECT_TRUE(UIManager::Default()->start->IsShown());
  // The camera state went to Win at the level's end and back to Start with the next level, so
  // the next end turns to the Win view again.
  EXPECT_EQ(CameraSystem::Default()->CurentState(), CameraState::Start);
  EXPECT_TRUE(LinesAtOrAbove(LogLevel::Warning).empty())
      << ::testing::PrintToString(LinesAtOrAbove(LogLevel::Warning));
}

// Skip keeps the start panel shown (no new showing), so the caption follows the level loaded.
TEST_F(GameSceneE2E, EachSkipShowsTheNextLevelNumberOnTheStartPanel) {
  Load();
  Frames(30);
  auto* start = dynamic_cast<UIPanelStart*>(UIManager::Default()->start.Get());
  ASSERT_NE(start, nullptr);
  const auto* caption = start->Owner().GetComponentInChildren<UITextLevel>(true);
  ASSERT_NE(caption, nullptr);
  const Label& label = *caption->info;
  EXPECT_EQ(label.GetText(), "Level 1");
  for (int64_t skipped = 1; skipped <= 2; ++skipped) {
    SCOPED_TRACE(skipped);
    Tap(CentreOf(*start->skip));
    Frames(120);
    EXPECT_TRUE(start->IsShown());
    EXPECT_EQ(LevelManager::Default()->CurrentLevelCount(), skipped);
    EXPECT_EQ(label.GetText(), "Level " + std::to_string(skipped + 1));
  }
}

// The tutorial's hand rides on the brush tray, outside the tutorial's own object: when the
// tutorial does not run, it must not show there either.
TEST(GameSceneTutorialE2E, TheHandShowsOnlyWhenTheTutorialRuns) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int64_t>> stored;
    bool enableTutorial;
    bool handShows;
    int64_t passedAfter;  // "TutorialPassed0" at the end, -1 for absent
  };
  const Case cases[] = {
      {"first launch", {}, true, true, 1},
      {"relaunch after level 1 was won",
       {{"CurrentLevelCount", 1}, {"LastLevelIndex", 1}, {"TutorialPassed0", 1}},
       true,
       false,
       1},
      {"relaunch in the middle of level 1", {{"TutorialPassed0", 1}}, true, false, 1},
      {"tutorials disabled, fresh store", {}, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run;
    for (const auto& [key, value] : c.stored) run.scene.Service<Store>().SetInt(key, value);
    run.Load();
    GameData::Default()->enableTutorial = c.enableTutorial;
    run.Frames(30);
    const auto* master =
        UIManager::Default()->Owner().GetComponentInChildren<UITutorialMaster>(true);
    ASSERT_NE(master, nullptr);
    const UITutorialCursor& hand = *master->cursor;
    auto* start = dynamic_cast<UIPanelStart*>(UIManager::Default()->start.Get());
    ASSERT_NE(start, nullptr);
    run.Tap(GameRun::CentreOf(*start->Button()));
    bool trayUp = false, shown = false;
    for (int frame = 0; frame < 300; ++frame) {
      run.scene.Tick();
      trayUp = trayUp || UIManager::Default()->select->IsShown();
      shown = shown || (hand.Owner().ActiveInHierarchy() && hand.CursorImage()->alpha > 0.0f);
    }
    EXPECT_TRUE(trayUp);
    EXPECT_EQ(shown, c.handShows);
    Store& store = run.scene.Service<Store>();
    EXPECT_EQ(store.Has("TutorialPassed0") ? store.GetInt("TutorialPassed0", -1) : -1,
              c.passedAfter);
  }
}

}  // namespace
}  // namespace dabble
