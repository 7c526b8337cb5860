/*
 * Drives a LevelManager over small lists of level templates and checks which level it loads, what
 * it stores and what it logs. A tick of the scene makes the manager do its first load; after that
 * the tests move it with NextLevel, RestartLevel and SelectLevel. Results are read from the
 * running copy, from currentLevelIndex and from the stored keys CurrentLevelCount and
 * LastLevelIndex, which have to agree. Stored values that should affect the first load must
 * therefore be written before that tick.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "tests/game/frame/level_fixture.h"

namespace dabble::test {
namespace {

// Records the manager's load events.
class LoadProbe final : public Component {
 public:
  // The previous level is kept as a raw pointer for comparison only: a load destroys the old copy,
  // so it must not be dereferenced later.
  std::vector<std::pair<bool, LevelMaster*>> preLoads;
  std::vector<LevelMaster*> loads;
  void Attach(LevelManager& m) {
    m.OnLevelPreLoad.Add(this, &LoadProbe::PreLoad);
    m.OnLevelLoaded.Add(this, &LoadProbe::Loaded);
  }
  void PreLoad(bool had, LevelMaster* previous) { preLoads.emplace_back(had, previous); }
  void Loaded(LevelMaster* level) { loads.push_back(level); }
};

// Journals its own destruction.
class DestroyProbe final : public Component {
 public:
  // Must point at a live counter before the component is destroyed, because OnDestroyed increments
  // through it.
  int* destroyed = nullptr;

 protected:
  void OnDestroyed() override { ++*destroyed; }
};

class LevelManagerTest : public LevelFixture {
 protected:
  // Builds the scene in a fixed order: templates, manager, probe, then one tick. The first load
  // happens in that tick, so a probe attached later would miss its events and the tests that
  // expect exactly one recorded load would fail.
  LevelManager& Start(int levels) {
    for (int i = 0; i < levels; ++i) AddTemplate();
    LevelManager& m = AddManager();
    probe = &scene.CreateObject("Probe").AddComponent<LoadProbe>();
    probe->Attach(m);
    scene.Tick();
    return m;
  }
  // Owned by the scene's "Probe" object. Stays null in tests that add the manager themselves
  // instead of calling Start.
  LoadProbe* probe = nullptr;
};

TEST_F(LevelManagerTest, FirstLaunchLoadsTheFirstLevel) {
  LevelManager& m = Start(3);
  ASSERT_TRUE(m.HasLevel());
  EXPECT_EQ(RunningIndex(m), 0);
  EXPECT_EQ(m.currentLevelIndex, 0);
  EXPECT_EQ(Stored("LastLevelIndex"), 0);
  // The count is of completed levels, so loading the first one leaves it at 0.
  EXPECT_EQ(m.CurrentLevelCount(), 0);
  ASSERT_EQ(probe->preLoads.size(), 1u);
  // The cast gives make_pair the element type of the recorded pairs; a bare nullptr would deduce
  // std::nullptr_t.
  EXPECT_EQ(probe->preLoads[0], std::make_pair(false, static_cast<LevelMaster*>(nullptr)));
  ASSERT_EQ(probe->loads.size(), 1u);
  EXPECT_EQ(probe->loads[0], m.CurrentLevel());
  // The copy lives under the manager and its machine was initialised with the copy.
  LevelMaster* level = m.CurrentLevel();
  EXPECT_EQ(level->Owner().Parent(), &m.Owner());
  EXPECT_FALSE(level->Owner().IsTemplate());
  EXPECT_EQ(level->Controllers()->Current(), nullptr);  // nothing runs before the start
  // The cast is unchecked and relies on the template's first controller being a ProgressStep.
  auto* step = static_cast<ProgressStep*>(level->Controllers()->controllers[0].Get());
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->initLevel, level);
  EXPECT_EQ(level->State(), LevelState::start);
}

// Four levels and three moves keep the completed count below the list size, so selection stays in
// list order: 0, 1, 2, 3.
TEST_F(LevelManagerTest, CompletingLevelsInOrderAdvancesCountAndIndex) {
  LevelManager& m = Start(4);
  for (int k = 0; k < 3; ++k) {
    LevelMaster* before = m.CurrentLevel();
    m.NextLevel();
    EXPECT_EQ(RunningIndex(m), k + 1);
    EXPECT_EQ(Stored("CurrentLevelCount"), k + 1);
    EXPECT_EQ(Stored("LastLevelIndex"), k + 1);
    // The log numbers levels from 1: completing index 0 in the first pass (k = 0) logs "GL Level
    // Complete 1".
    EXPECT_EQ(LogTexts().back(), std::string("GL Level Complete ").append(std::to_string(k + 1)));
    EXPECT_EQ(probe->preLoads.back(), std::make_pair(true, before));
  }
  EXPECT_FALSE(m.IsRestart());
}

TEST_F(LevelManagerTest, AfterEveryLevelIsCompletedSelectionIsRandomAndNeverRepeats) {
  LevelManager& m = Start(3);
  m.NextLevel();
  m.NextLevel();
  m.NextLevel();  // completes the third: count 3 = N
  EXPECT_EQ(Stored("CurrentLevelCount"), 3);
  std::set<int> seen;
  int previous = m.currentLevelIndex;
  for (int i = 0; i < 60; ++i) {
    m.NextLevel();
    const int now = RunningIndex(m);
    // The previous index is excluded from each draw, so with three levels there are two candidates
    // every time.
    EXPECT_NE(now, previous);
    EXPECT_EQ(now, m.currentLevelIndex);
    EXPECT_EQ(Stored("LastLevelIndex"), now);
    seen.insert(now);
    previous = now;
  }
  // A level could stay unseen only if all sixty draws alternated between the other two.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LevelManagerTest, TheUpcomingLevelIsTheOneMovingOnLoads) {
  LevelManager& m = Start(4);
  // In list order: the next entry, wrapping past the end.
  m.SelectLevel(3, false);
  // Index 3 is the last of four and not all levels are completed, so the next one wraps to 0
  // instead of being drawn.
  EXPECT_EQ(m.UpcomingLevelIndex(), 0);
  m.SelectLevel(0, false);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(m.UpcomingLevelIndex(), k + 1);
    m.NextLevel();
  }
  // Completing the last entry makes the next selection random: asked ahead, the draw is kept
  // for it, through restarts, and it still never repeats the level just played.
  for (int i = 0; i < 40; ++i) {
    const int upcoming = m.UpcomingLevelIndex();
    EXPECT_EQ(m.UpcomingLevelIndex(), upcoming);
    EXPECT_NE(upcoming, m.currentLevelIndex);
    // Every third pass restarts first, to show that reloading the current level does not discard
    // the draw already announced.
    if (i % 3 == 0) m.RestartLevel();
    EXPECT_EQ(m.UpcomingLevelIndex(), upcoming);
    m.NextLevel();
    EXPECT_EQ(RunningIndex(m), upcoming);
  }
  // After a selection elsewhere the draw is made against the new current index.
  for (int i = 0; i < 20; ++i) {
    const int upcoming = m.UpcomingLevelIndex();
    // Selecting the announced level makes the kept draw equal to the current index. It has to be
    // drawn again, or the next line would see a level following itself.
    m.SelectLevel(upcoming, false);
    EXPECT_NE(m.UpcomingLevelIndex(), upcoming);
  }
  m.editorMode = true;
  // Editor mode answers -1, which is no list index, even though the loop above has just asked for
  // a draw.
  EXPECT_EQ(m.UpcomingLevelIndex(), -1);
}

// With one level the rule against repeats has no other candidate, so the same index must come back
// while the count still rises with each completion.
TEST_F(LevelManagerTest, SingleLevelRepeatsOnceCompleted) {
  LevelManager& m = Start(1);
  for (int i = 0; i < 3; ++i) {
    m.NextLevel();
    EXPECT_EQ(RunningIndex(m), 0);
  }
  EXPECT_EQ(Stored("CurrentLevelCount"), 3);
}

TEST(LevelManagerRelaunchTest, AllCompletedPicksRandomlyAvoidingTheAuthoredIndex) {
  std::set<int> seen;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    // A new manager removes itself while an earlier one counts as registered, even one already
    // destroyed, so the registration must be cleared for each seed.
    GameServicesReset defaults;
    Scene scene;
    scene.GetLog().ClearSinks();
    // Seeded before the tick, because the random selection is made during the first load.
    scene.GetRandom().Seed(seed);
    // Five completions over three levels means all are done, so the launch draws a level instead
    // of resuming the stored index 2.
    scene.Service<Store>().SetInt("CurrentLevelCount", 5);
    scene.Service<Store>().SetInt("LastLevelIndex", 2);
    std::vector<Ref<LevelMaster>> levels;
    for (int i = 0; i < 3; ++i) {
      SceneObject& t = scene.CreateTemplate(std::string("Level ").append(std::to_string(i)));
      levels.emplace_back(&t.AddComponent<LevelMaster>());
    }
    LevelManager& m = scene.CreateObject("Levels").AddComponent<LevelManager>();
    m.levels = levels;
    // The draw avoids the value this field holds before the load, so 0 and 2 remain as candidates.
    m.currentLevelIndex = 1;
    scene.Tick();
    ASSERT_NE(m.CurrentLevel(), nullptr);
    EXPECT_NE(m.currentLevelIndex, 1);
    seen.insert(m.currentLevelIndex);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 2}));  // the stored index is not excluded
}

TEST_F(LevelManagerTest, RestartReloadsAFreshCopyOfTheSameLevel) {
  LevelManager& m = Start(3);
  m.NextLevel();
  LevelMaster* before = m.CurrentLevel();
  // The Ref turns false once the level is destroyed, which the raw pointer cannot show.
  Ref<LevelMaster> beforeRef(before);
  m.RestartLevel();
  EXPECT_FALSE(beforeRef);  // the old copy is gone
  EXPECT_NE(m.CurrentLevel(), nullptr);
  EXPECT_EQ(RunningIndex(m), 1);
  // A restart is not a completion: the count stays at 1, and the log names the failed level as
  // count + 1 = 2.
  EXPECT_EQ(Stored("CurrentLevelCount"), 1);
  EXPECT_EQ(Stored("LastLevelIndex"), 1);
  EXPECT_TRUE(m.IsRestart());
  EXPECT_EQ(LogTexts().back(), "GL Level Fail 2");
  m.NextLevel();
  EXPECT_FALSE(m.IsRestart());
  EXPECT_EQ(RunningIndex(m), 2);
}

TEST_F(LevelManagerTest, EveryChildOfTheManagerIsDestroyedBeforeTheCopy) {
  AddTemplate();
  LevelManager& m = AddManager();
  int destroyed = 0;
  for (int i = 0; i < 3; ++i) {
    // These children exist under the manager before its first load, as leftovers in authored
    // content would.
    SceneObject& child =
        scene.CreateObject(std::string("Extra ").append(std::to_string(i)), &m.Owner());
    child.AddComponent<DestroyProbe>().destroyed = &destroyed;
  }
  scene.Tick();
  EXPECT_EQ(destroyed, 3);
  // Only the copy remains, so the children must be cleared before it is placed; clearing
  // afterwards would destroy it too.
  ASSERT_EQ(m.Owner().ChildCount(), 1u);
  EXPECT_EQ(&m.Owner().Child(0), &m.CurrentLevel()->Owner());
}

TEST_F(LevelManagerTest, IndexOutsideTheListStartsOverAtTheFirstLevel) {
  for (int i = 0; i < 3; ++i) AddTemplate();
  store().SetInt("LastLevelIndex", 7);  // the list became shorter
  LevelManager& m = AddManager();
  scene.Tick();
  EXPECT_EQ(RunningIndex(m), 0);
  EXPECT_EQ(Stored("LastLevelIndex"), 0);
  // Moving on from the last level before all are completed.
  m.SelectLevel(2, true);
  // Completing this level makes the count 2, still below 3, so selection goes in list order: 2 + 1
  // = 3 is past the end and wraps to 0.
  store().SetInt("CurrentLevelCount", 1);
  m.NextLevel();
  EXPECT_EQ(RunningIndex(m), 0);
  EXPECT_EQ(Stored("CurrentLevelCount"), 2);
}

TEST_F(LevelManagerTest, CountIsReadFromTheStoreOnEveryAccess) {
  LevelManager& m = Start(3);
  // Changed behind the manager's back. A cached count of 0 would log 1 and later store 1, instead
  // of 42 both times.
  store().SetInt("CurrentLevelCount", 41);
  EXPECT_EQ(m.CurrentLevelCount(), 41);
  m.StartLevel();
  EXPECT_EQ(LogTexts().back(), "GL Level Start 42");
  m.NextLevel();
  EXPECT_EQ(Stored("CurrentLevelCount"), 42);
}

// Stored progress from a damaged or edited save: the count is read in 64 bits and clamped to
// 0..kMaxLevelCount with a warning for a value outside, moving on never overflows, and the count
// is never written back smaller than it was stored without a line saying so.
// A level manager over three levels without steps, in `scene`.
LevelManager& ManagerOfThreeBareLevels(Scene& scene) {
  std::vector<Ref<LevelMaster>> levels;
  for (int i = 0; i < 3; ++i) {
    SceneObject& t = scene.CreateTemplate(std::string("Level ").append(std::to_string(i)));
    levels.emplace_back(&t.AddComponent<LevelMaster>());
  }
  LevelManager& m = scene.CreateObject("Levels").AddComponent<LevelManager>();
  // The list has to be filled before the caller ticks the scene, since the first load reads it.
  m.levels = levels;
  return m;
}

TEST(LevelManagerStoredCountTest, IsClampedOnReadAndNeverSilentlyLowered) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMaxStored = std::numeric_limits<int64_t>::max();
  constexpr int64_t kCap = LevelManager::kMaxLevelCount;
  struct Case {
    const char* name;
    int64_t stored;
    int64_t read;     // CurrentLevelCount()
    int64_t written;  // stored after moving on
    int warnings;     // over the start and the move on
  };
  // For -5 the count reads as 0 with one warning and moving on stores 1. The value is read several
  // times on the way, so the warning must not repeat per read. At the cap, moving on stores the
  // cap again without a warning, since nothing was lowered.
  const Case cases[] = {
      {"2^33", int64_t{1} << 33, int64_t{1} << 33, (int64_t{1} << 33) + 1, 0},
      {"int max", 2147483647, 2147483647, 2147483648, 0},
      {"-5", -5, 0, 1, 1},
      {"int64 min", kMin, 0, 1, 1},
      {"at the cap", kCap, kCap, kCap, 0},
      // Read as the cap (one line), written back as the cap (one line: it went down).
      {"int64 max", kMaxStored, kCap, kCap, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameServicesReset defaults;
    Scene scene;
    scene.GetLog().ClearSinks();
    scene.Service<Store>().SetInt("CurrentLevelCount", c.stored);
    LevelManager& m = ManagerOfThreeBareLevels(scene);
    scene.Tick();
    ASSERT_NE(m.CurrentLevel(), nullptr);
    EXPECT_EQ(m.CurrentLevelCount(), c.read);
    m.StartLevel();
    EXPECT_EQ(scene.GetLog().Lines().back().text, "GL Level Start " + std::to_string(c.read + 1));
    m.NextLevel();
    // The fallback of -1 matches no expected value, so a missing key fails the check.
    EXPECT_EQ(scene.Service<Store>().GetInt("CurrentLevelCount", -1), c.written);
    int warnings = 0;
    for (const LogLine& line : scene.GetLog().Lines()) {
      warnings += line.level == LogLevel::Warning;
      if (line.level == LogLevel::Warning) {
        // Each warning must quote the key, so one about something else cannot make up the expected
        // number.
        EXPECT_NE(line.text.find("\"CurrentLevelCount\""), std::string::npos) << line.text;
      }
    }
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST(LevelManagerStoredCountTest, AStoredIndexOutsideTheListOrTheRangeIsReplacedWithAWarning) {
  struct Case {
    const char* name;
    int64_t stored;
    int index;
    int warnings;
  };
  // A negative index gives one warning because the 0 that replaces it is already in the list; 2^33
  // is still past the end after the first correction and is reported again.
  const Case cases[] = {
      {"in the list", 2, 2, 0},
      {"past a shorter list", 7, 0, 1},
      {"2^33", int64_t{1} << 33, 0, 2},  // outside the range, then outside the list
      {"-5", -5, 0, 1},
      {"int64 min", std::numeric_limits<int64_t>::min(), 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameServicesReset defaults;
    Scene scene;
    scene.GetLog().ClearSinks();
    scene.Service<Store>().SetInt("LastLevelIndex", c.stored);
    LevelManager& m = ManagerOfThreeBareLevels(scene);
    scene.Tick();
    EXPECT_EQ(m.currentLevelIndex, c.index);
    EXPECT_EQ(scene.Service<Store>().GetInt("LastLevelIndex", -1), c.index);
    int warnings = 0;
    for (const LogLine& line : scene.GetLog().Lines()) {
      warnings += line.level == LogLevel::Warning;
    }
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST_F(LevelManagerTest, EmptyListLoadsNothingAndIsAContentError) {
  LevelManager& m = Start(0);
  EXPECT_FALSE(m.HasLevel());
  EXPECT_TRUE(probe->preLoads.empty());
  // With no templates these three calls must return without loading or dereferencing a level.
  m.NextLevel();
  m.RestartLevel();
  m.StartLevel();
  EXPECT_EQ(m.CurrentLevel(), nullptr);
  // The running manager tolerates the empty list, so the mistake is reported by validating the
  // scene instead.
  const ValidationReport report = ValidateScene(scene);
  EXPECT_NE(report.Text().find("Levels: LevelManager.levels has no level templates"),
            std::string::npos)
      << report.Text();
}

}  // namespace
}  // namespace dabble::test
