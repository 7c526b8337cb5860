/*
 * Turns stored progress into a running level. Start-up, restart and moving on all end in
 * SelectLevel, which settles the index, has SpawnLevel swap the level object and then stores the
 * index. The completed count decides the mode: below the list size the given index is used; from
 * there on, corrected selections come from RandomIndex. The readiness questions repeat the same
 * arithmetic ahead of time and share its draw through keptDraw_, so a change to the selection
 * rules has to be made in both places.
 */
#include "game/frame/level_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/platform/run_report.h"
#include "engine/scene/late_assets.h"
#include "engine/store/store.h"
#include "game/frame/level_master.h"
#include "game/pooling/pool_manager.h"
#include "game/steps/controller_base.h"
#include "game/steps/controller_state_machine.h"

namespace dabble {

namespace {
// Names in the player's store: under another name, saved progress would read as 0.
constexpr std::string_view kCurrentLevelCountKey = "CurrentLevelCount";
constexpr std::string_view kLastLevelIndexKey = "LastLevelIndex";
}  // namespace

void LevelManager::Reflect(Reflector& r) {
  r.Field("editorMode", editorMode);
  r.Field("currentLevelIndex", currentLevelIndex);
  r.Field("levels", levels);
  r.Field("onLevelLoaded", onLevelLoaded);
  r.Field("onLevelStarted", onLevelStarted);
}

void LevelManager::Validate(ValidationReport& report) const {
  if (levels.empty()) report.Error(*this, "levels", "has no level templates");
  for (size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i]) report.Error(*this, "levels[" + std::to_string(i) + "]", "is not set");
  }
}

// Only the returned value is clamped; the store keeps what it had. A stored count of -5 reads as 0
// and warns once, since warned then holds -5, while a later -7 would warn again.
int64_t LevelManager::ReadClamped(std::string_view key, int64_t lo, int64_t hi,
                                  std::optional<int64_t>& warned) const {
  const int64_t stored = GetScene().Service<Store>().GetInt(key, 0);
  const int64_t value = std::clamp(stored, lo, hi);
  if (value != stored && warned != stored) {
    warned = stored;
    GetScene().GetLog().Warn("Stored \"" + std::string(key) + "\" " + std::to_string(stored) +
                             " is outside " + std::to_string(lo) + ".." + std::to_string(hi) +
                             ": read as " + std::to_string(value));
  }
  return value;
}

int64_t LevelManager::CurrentLevelCount() const {
  return ReadClamped(kCurrentLevelCountKey, 0, kMaxLevelCount, warnedCount_);
}

void LevelManager::SetCurrentLevelCount(int64_t value) {
  value = std::clamp<int64_t>(value, 0, kMaxLevelCount);
  Store& store = GetScene().Service<Store>();
  const int64_t stored = store.GetInt(kCurrentLevelCountKey, 0);
  if (value < stored) {
    GetScene().GetLog().Warn("\"" + std::string(kCurrentLevelCountKey) + "\" goes down from " +
                             std::to_string(stored) + " to " + std::to_string(value));
  }
  store.SetInt(kCurrentLevelCountKey, value);
}

int64_t LevelManager::LastLevelIndex() const {
  return ReadClamped(kLastLevelIndexKey, 0, kMaxLevelIndex, warnedIndex_);
}

void LevelManager::SetLastLevelIndex(int value) {
  GetScene().Service<Store>().SetInt(kLastLevelIndexKey, value);
}

void LevelManager::OnFirstFrame() {
  GetScene().Service<RunReport>().AddSection("level", *this,
                                             [this](std::string& out) { WriteReport(out); });
  LoadStoredLevel();
}

void LevelManager::OnFrame() {
  // Asked on every frame while waiting; in the random phase the kept draw makes each frame ask
  // about the same level.
  if (awaitingStored_ && StoredReady()) LoadStoredLevel();
}

bool LevelManager::LevelReady(int levelIndex) const {
  if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= levels.size()) return true;
  const LevelMaster* level = levels[static_cast<size_t>(levelIndex)].Get();
  // An empty entry counts as ready, since it has no files to wait for.
  return !level || LateAssets::TreeReady(GetScene(), level->Owner());
}

bool LevelManager::UpcomingReady() {
  // Without late files every level is here, and nothing is drawn ahead for the question.
  return !GetScene().FindService<LateAssets>() || LevelReady(UpcomingLevelIndex());
}

bool LevelManager::StoredReady() {
  const int count = static_cast<int>(levels.size());
  if (count == 0 || !GetScene().FindService<LateAssets>()) return true;
  int index = static_cast<int>(LastLevelIndex());
  // As SelectLevel corrects it; a random selection's draw is kept for the selection.
  if (CurrentLevelCount() >= count) index = RandomIndex();
  if (index >= count) index = 0;
  return LevelReady(index);
}

void LevelManager::LoadStoredLevel() {
  // Cleared before the selection, because GetCorrectedIndex would otherwise take its editor
  // branch, which ignores the count.
  editorMode = false;
  awaitingStored_ = !StoredReady();
  if (awaitingStored_) {
    GetScene().GetLog().Info("The stored level loads when its files are here");
    return;
  }
  const int64_t stored = LastLevelIndex();
  const int64_t count = static_cast<int64_t>(levels.size());
  // Once every level is completed the selection is random and the stored index is not used.
  if (count > 0 && stored >= count && CurrentLevelCount() < count) {
    GetScene().GetLog().Warn("Stored \"" + std::string(kLastLevelIndexKey) + "\" " +
                             std::to_string(stored) + " names no level of " +
                             std::to_string(count) + ": the first level is selected");
  }
  // The read is clamped to kMaxLevelIndex, so the cast to int loses nothing.
  SelectLevel(static_cast<int>(stored), true);
}

void LevelManager::StartLevel() {
  GetScene().GetLog().Info("GL Level Start " + std::to_string(CurrentLevelCount() + 1));
  OnLevelStarted.Raise(CurrentLevel());
  onLevelStarted.Invoke(GetScene());
  if (LevelMaster* level = CurrentLevel()) level->GameStart();
}

void LevelManager::RestartLevel() {
  GetScene().GetLog().Info("GL Level Fail " + std::to_string(CurrentLevelCount() + 1));
  isRestart_ = true;
  // Unchecked, so the same level comes back even in the random phase.
  SelectLevel(currentLevelIndex, false);
}

void LevelManager::NextLevel() {
  const int64_t count = CurrentLevelCount();
  GetScene().GetLog().Info("GL Level Complete " + std::to_string(count + 1));
  // Raised before selecting, since GetCorrectedIndex compares the new count. With three levels,
  // finishing the third in order takes the count from 2 to 3, and 3 < 3 is false, so this very
  // selection is already random.
  SetCurrentLevelCount(count < kMaxLevelCount ? count + 1 : count);
  isRestart_ = false;
  SelectLevel(currentLevelIndex + 1, true);
}

void LevelManager::SelectLevel(int levelIndex, bool indexCheck) {
  const int count = static_cast<int>(levels.size());
  if (count == 0) return;  // nothing to load; reported by the validation pass
  if (indexCheck) levelIndex = GetCorrectedIndex(levelIndex);
  // Past the end (a shorter list than the stored index knew, or moving on from the last level
  // before all are completed) starts over at the first level.
  if (levelIndex < 0 || levelIndex >= count) levelIndex = 0;
  LevelMaster* levelTemplate = levels[static_cast<size_t>(levelIndex)].Get();
  if (!levelTemplate) return;  // an empty entry; reported by the validation pass
  SpawnLevel(*levelTemplate);
  // Set only after the spawn, so handlers of the load events still see the index of the level
  // before. The early returns above leave both the index and the store as they were.
  currentLevelIndex = levelIndex;
  SetLastLevelIndex(levelIndex);
}

int LevelManager::GetCorrectedIndex(int levelIndex) {
  const int count = static_cast<int>(levels.size());
  if (editorMode) return levelIndex > 0 && levelIndex <= count - 1 ? levelIndex : 0;
  if (CurrentLevelCount() < count) return levelIndex;
  const int r = RandomIndex();
  // The draw is used up. Left in place, it would be handed out again whenever the current index
  // equals the one it was made against, as it always does in a list of one.
  keptDraw_ = {};
  return r;
}

int LevelManager::RandomIndex() {
  const int count = static_cast<int>(levels.size());
  if (keptDraw_.against == currentLevelIndex && keptDraw_.count == count) return keptDraw_.index;
  int r = GetScene().GetRandom().Range(0, count);
  // With four levels and index 1 current, a draw of 1 becomes 2; with index 3 current, a draw of 3
  // wraps to 0. A list of one can only give 0.
  if (r == currentLevelIndex) r = r + 1 < count ? r + 1 : 0;
  keptDraw_ = {r, currentLevelIndex, count};
  return r;
}

// With five levels and 3 completed, 3 + 1 < 5 gives the next index in order; with 4 completed the
// next selection is random, and the answer is the draw that GetCorrectedIndex will then use.
int LevelManager::UpcomingLevelIndex() {
  const int count = static_cast<int>(levels.size());
  if (editorMode || count == 0) return -1;
  // NextLevel raises the count before its corrected selection.
  if (CurrentLevelCount() + 1 < count)
    return currentLevelIndex + 1 < count ? currentLevelIndex + 1 : 0;
  return RandomIndex();
}

void LevelManager::SpawnLevel(LevelMaster& levelTemplate) {
  OnLevelPreLoad.Raise(hasLevel, CurrentLevel());
  // Pooled objects go back to their pools, so nothing handed out in the old level stays out.
  if (PoolManager* pools = PoolManager::Default()) pools->LevelPreLoad(hasLevel);
  // Every child goes now, not at the end of the frame, so the previous level's destroy
  // handlers have run before the new copy exists.
  std::vector<Ref<SceneObject>> children;
  // Collected first, because destroying a child changes the child list; a Ref reads null if an
  // earlier child's destroy handler already removed that object.
  for (size_t i = 0; i < Owner().ChildCount(); ++i) children.emplace_back(&Owner().Child(i));
  for (const auto& child : children) {
    if (SceneObject* object = child.Get()) GetScene().DestroyNow(object);
  }
  SceneObject* copy = GetScene().Copy(&levelTemplate.Owner(), &Owner());
  currentLevel_ = copy ? copy->GetComponent<LevelMaster>() : nullptr;
  // Done before the load events, so their handlers find the step machine initialised and the level
  // listening to it.
  if (LevelMaster* level = CurrentLevel()) level->Init();
  hasLevel = true;
  OnLevelLoaded.Raise(CurrentLevel());
  onLevelLoaded.Invoke(GetScene());
}

void LevelManager::WriteReport(std::string& out) const {
  out += "{\"number\":";
  AppendJsonNumber(out, static_cast<double>(CurrentLevelCount() + 1));
  out += ",\"index\":";
  AppendJsonNumber(out, currentLevelIndex);
  const LevelMaster* level = CurrentLevel();
  out += ",\"state\":";
  if (level) {
    AppendJsonString(out, LevelStateName(level->State()));
  } else {
    out += "null";
  }
  out += ",\"step\":";
  const ControllerStateMachine* machine = level ? level->Controllers() : nullptr;
  const ControllerBase* step = machine ? machine->Current() : nullptr;
  if (!step) {
    // This brace closes the whole report object; with a step, the last append closes the step and
    // then the whole.
    out += "null}";
    return;
  }
  out += "{\"index\":";
  AppendJsonNumber(out, machine->CurrentIndex());
  out += ",\"kind\":";
  AppendJsonString(out, ComponentTypeName(*step));
  out += ",\"state\":";
  AppendJsonString(out, ControllerStateName(step->State()));
  out += ",\"progress\":";
  AppendJsonNumber(out, step->Progress());
  out += "}}";
}

}  // namespace dabble
