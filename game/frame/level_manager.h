#pragma once
// LevelManager: the scene-wide service that runs the loop of levels. It owns the list of level
// templates, keeps the player's progress in the scene's store, replaces the running level by a
// fresh copy of a template (created under its own object) and announces loads and starts.
//
// Levels play in list order until every one has been completed; from then on each corrected
// selection is random and never the level just played (when there are at least two). An index
// outside the list wraps to 0; an empty list loads nothing (the validation pass reports it).
//
// The level that moving on will load can be asked for ahead (UpcomingLevelIndex), so that its
// content is prepared while the current level plays. Once selections are random, that question
// makes the selection's draw early and keeps it for the selection: looking ahead changes
// neither which levels can come nor their odds.
//
// A level whose files are still on their way (the browser fetches them after start-up: see
// LateAssets) is selected once they are here: LevelReady says whether they are, and a stored
// level that is not here yet is loaded on the frame it is.
//
// The stored progress is read in 64 bits and clamped to a range: "CurrentLevelCount" to
// 0..kMaxLevelCount, "LastLevelIndex" to 0..kMaxLevelIndex. A stored value outside its range (a
// damaged or edited save) reads as the nearest end, with one warning line per value; the count
// only ever goes down with a warning line saying from what to what, and a stored index that names
// no level is replaced by the first level's with a warning line.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/authored_event.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/base/singleton.h"

namespace dabble {

class LevelMaster;

class LevelManager final : public Singleton<LevelManager> {
 public:
  // The level number shown, count + 1, stays exact as a number of the run report's JSON.
  static constexpr int64_t kMaxLevelCount = (int64_t{1} << 53) - 2;
  static constexpr int64_t kMaxLevelIndex = std::numeric_limits<int>::max();

  // Settings.
  bool editorMode = false;               // cleared by the first-frame handler
  int currentLevelIndex = 0;             // the last selected index; overwritten by every selection
  std::vector<Ref<LevelMaster>> levels;  // the level templates, in play order

  // (whether a level existed, the previous level or nullptr); the previous level still exists.
  Event<bool, LevelMaster*> OnLevelPreLoad;
  Event<LevelMaster*> OnLevelLoaded;
  Event<LevelMaster*> OnLevelStarted;
  // Calls written in the scene file, run after the events above.
  AuthoredEvent onLevelLoaded;
  AuthoredEvent onLevelStarted;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  bool HasLevel() const { return hasLevel; }
  bool IsRestart() const { return isRestart_; }
  LevelMaster* CurrentLevel() const { return currentLevel_.Get(); }

  // Levels completed so far: read from and written to the store on every access. Moving on at
  // kMaxLevelCount keeps the count there.
  int64_t CurrentLevelCount() const;
  // Stores `value` clamped to 0..kMaxLevelCount.
  void SetCurrentLevelCount(int64_t value);

  void StartLevel();
  void RestartLevel();
  void NextLevel();
  void SelectLevel(int levelIndex, bool indexCheck);
  // The start-up selection: leaves editor mode and selects the stored level, corrected (on the
  // frame its files are here, when they are not yet). The first-frame handler runs it; so does
  // the panel-switch button's "Start" action.
  void LoadStoredLevel();
  // The index NextLevel() would select from the current level, or -1 in editor mode or without
  // levels. Once selections are random, the first call draws it from the engine's random
  // source; the draw is kept for that selection, and holds while the current index stays the same.
  int UpcomingLevelIndex();
  // Whether the files of the level at `levelIndex` are all here (true for an index out of range).
  bool LevelReady(int levelIndex) const;
  // Whether the level NextLevel() would select is here.
  bool UpcomingReady();
  // Whether the level LoadStoredLevel() would select is here.
  bool StoredReady();
  // LoadStoredLevel() found the stored level still on its way: it loads on the frame it is here.
  bool AwaitingStoredLevel() const { return awaitingStored_; }

 protected:
  // Registers the "level" section of the run report, then LoadStoredLevel().
  void OnFirstFrame() override;
  // Loads the stored level once its files are here, when LoadStoredLevel() could not.
  void OnFrame() override;

 private:
  int64_t LastLevelIndex() const;
  void SetLastLevelIndex(int value);
  // The integer stored under `key`, clamped to lo..hi; a value outside is logged the first time
  // it is read (`warned` remembers it).
  int64_t ReadClamped(std::string_view key, int64_t lo, int64_t hi,
                      std::optional<int64_t>& warned) const;
  int GetCorrectedIndex(int levelIndex);
  // The random phase's corrected index: a uniform draw over the list, moved to the next entry
  // when it hits currentLevelIndex. The kept draw if it was made against this index and list,
  // else a new one, kept.
  int RandomIndex();
  void SpawnLevel(LevelMaster& levelTemplate);
  void WriteReport(std::string& out) const;

  bool hasLevel = false;
  bool isRestart_ = false;
  bool awaitingStored_ = false;                 // the stored level was still on its way
  mutable std::optional<int64_t> warnedCount_;  // the out-of-range stored values logged
  mutable std::optional<int64_t> warnedIndex_;
  Ref<LevelMaster> currentLevel_;
  // The random draw made ahead, and the current index and list size it was made against.
  struct KeptDraw {
    int index = -1;
    int against = -1;
    int count = 0;
  } keptDraw_;
};

}  // namespace dabble
