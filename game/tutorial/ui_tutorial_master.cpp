/*
 * Decides once, at the first frame, whether the tutorial runs, and is then driven by level events
 * and its own late frames. The level start shows the active step and enables the component, whose
 * late frames test whether to advance. A win, a fail or a preload leads to End, which is final:
 * ended_ blocks any later start. All of these act on the step that activeTutorial selects.
 */
#include "game/tutorial/ui_tutorial_master.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/store/store.h"
#include "game/base/game_data.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/tutorial/ui_tutorial_base.h"
#include "game/tutorial/ui_tutorial_cursor.h"

namespace dabble {

namespace {
// Each target level has its own flag: level 3 uses the key "TutorialPassed3".
std::string PassedKey(int targetLevel) { return "TutorialPassed" + std::to_string(targetLevel); }
}  // namespace

void UITutorialMaster::Reflect(Reflector& r) {
  r.Field("targetLevel", targetLevel);
  r.Field("cursor", cursor, FieldFlags::Required);
  r.Field("tutorials", tutorials);
}

void UITutorialMaster::Validate(ValidationReport& report) const {
  for (size_t i = 0; i < tutorials.size(); ++i) {
    if (!tutorials[i]) report.Error(*this, "tutorials[" + std::to_string(i) + "]", "is not set");
  }
}

// Returns nullptr for an index outside the list as well as for an unset entry, so callers can ask
// for the step after the last one.
UITutorialBase* UITutorialMaster::StepAt(int index) const {
  return index >= 0 && index < StepCount() ? tutorials[static_cast<size_t>(index)].Get() : nullptr;
}

UITutorialBase* UITutorialMaster::Active() const { return StepAt(activeTutorial); }

bool UITutorialMaster::TutorialPassed() const {
  return GetScene().Service<Store>().GetInt(PassedKey(targetLevel), 0) == 1;
}

void UITutorialMaster::SetTutorialPassed(bool passed) {
  GetScene().Service<Store>().SetInt(PassedKey(targetLevel), passed ? 1 : 0);
}

bool UITutorialMaster::ShouldRun() const {
  const LevelManager* levels = LevelManager::Default();
  if (!levels || levels->CurrentLevelCount() != targetLevel) return false;
  if (TutorialPassed()) return false;
  if (activeTutorial >= StepCount()) return false;
  if (levels->IsRestart()) return false;
  const GameData* data = GameData::Default();
  if (data && !data->enableTutorial) return false;
  // A missing step or cursor is reported by the validation pass; the tutorial stays off.
  if (!cursor) return false;
  for (const auto& step : tutorials) {
    if (!step) return false;
  }
  return true;
}

void UITutorialMaster::OnFirstFrame() {
  if (!ShouldRun()) {
    // The hand and the steps may be authored outside this object (the hand rides on the brush
    // tray), where deactivating it does not reach them.
    if (UITutorialCursor* hand = cursor.Get()) hand->Hide();
    for (const auto& step : tutorials) {
      if (UITutorialBase* s = step.Get()) s->SetEnabled(false);
    }
    Owner().SetActive(false);
    SetEnabled(false);
    return;
  }
  // ShouldRun has already checked the cursor, the steps and the level manager, so the dereferences
  // below need no null test.
  UITutorialCursor& hand = *cursor;
  hand.Hide();
  for (const auto& step : tutorials) {
    step->SetEnabled(false);
    step->Init(hand);
  }
  SetTutorialPassed(true);
  LevelManager& levels = *LevelManager::Default();
  levels.OnLevelStarted.Add(this, &UITutorialMaster::OnLevelStarted);
  levels.OnLevelPreLoad.Add(this, &UITutorialMaster::OnLevelPreLoad);
  // Disabled, the master gets no late frames while it waits; the level-start event still reaches
  // it and enables it.
  SetEnabled(false);
}

void UITutorialMaster::OnLevelStarted(LevelMaster* level) {
  if (ended_) return;
  started_ = true;
  // A start with another level object moves the state subscription over to it; a repeated start of
  // the same one must not subscribe twice.
  if (level && startedLevel_.Get() != level) {
    if (LevelMaster* old = startedLevel_.Get()) {
      old->OnChangeState.Remove(this, &UITutorialMaster::OnLevelStateChanged);
    }
    startedLevel_ = level;
    level->OnChangeState.Add(this, &UITutorialMaster::OnLevelStateChanged);
  }
  SetEnabled(true);
  if (UITutorialBase* step = Active()) {
    step->Select();
    step->SetEnabled(true);
    step->Show();
  }
}

void UITutorialMaster::OnLateFrame() {
  // The last step has nothing to advance to, so polling stops there: with 3 steps, at index 2. The
  // level events stay subscribed and still bring about End.
  if (activeTutorial + 1 >= StepCount()) {
    SetEnabled(false);
    return;
  }
  UITutorialBase* step = Active();
  UITutorialBase* next = StepAt(activeTutorial + 1);
  if (step && next && step->IsFinished() && next->ShowCondition()) Next();
}

void UITutorialMaster::Next() {
  if (UITutorialBase* step = Active()) {
    // Hiding alone is not enough, because an enabled step with canRepeat shows itself again after
    // timeToRepeat seconds.
    step->SetEnabled(false);
    step->Hide();
  }
  ++activeTutorial;
  if (UITutorialBase* step = Active()) {
    step->SetEnabled(true);
    step->Select();
    step->Show();
  }
}

void UITutorialMaster::OnLevelPreLoad(bool had, LevelMaster*) {
  if (!had) return;
  // Before the start, reloading the target level itself keeps the tutorial waiting.
  const LevelManager* levels = LevelManager::Default();
  // Once started, even a reload of the same level ends the tutorial. While waiting with
  // targetLevel 2, a completed count of 2 keeps it alive and 3 ends it.
  if (started_ || !levels || levels->CurrentLevelCount() != targetLevel) End();
}

void UITutorialMaster::OnLevelStateChanged(LevelState, LevelState to) {
  if (to == LevelState::win || to == LevelState::fail) End();
}

void UITutorialMaster::End() {
  if (ended_) return;
  ended_ = true;
  Unsubscribe();
  // Before the start no step has been selected or shown, so there is none to deselect or hide.
  if (started_) {
    if (UITutorialBase* step = Active()) {
      step->SetEnabled(false);
      step->Deselect();
      step->Hide();
    }
  }
  SetEnabled(false);
}

// Runs from End and again on destruction, so it has to cope with a level manager or started level
// that is already gone.
void UITutorialMaster::Unsubscribe() {
  if (LevelManager* levels = LevelManager::Default()) {
    levels->OnLevelStarted.Remove(this, &UITutorialMaster::OnLevelStarted);
    levels->OnLevelPreLoad.Remove(this, &UITutorialMaster::OnLevelPreLoad);
  }
  if (LevelMaster* level = startedLevel_.Get()) {
    level->OnChangeState.Remove(this, &UITutorialMaster::OnLevelStateChanged);
  }
  startedLevel_.Reset();
}

void UITutorialMaster::OnDestroyed() { Unsubscribe(); }

}  // namespace dabble
