#pragma once
// UITutorialMaster: runs the tutorial on its target level, once. At its first frame it decides:
// the tutorial is off when the stored completed-level count is not targetLevel, when
// "TutorialPassed<targetLevel>" is already 1, when there are no steps, when the level is a
// restart, or when GameData::Default() disables tutorials; then it hides the cursor, disables
// its steps (wherever they are authored) and deactivates its object.
// Otherwise it hides the cursor, hands it to every step (each disabled), stores the flag at
// once (the tutorial never runs twice, even if the player leaves it half way) and waits,
// disabled, for the level to start. From the level's start it shows its steps one after
// another, moving on when the active step is finished and the next one may show.
//
// When the target level ends (after its start: its steps are done, or any level is about to
// load; before its start: another level is about to load) the master hides and disables the
// active step and disables itself for good, so the hand never demonstrates over later levels.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dabble {

class LevelMaster;
class UITutorialBase;
class UITutorialCursor;
enum class LevelState;

class UITutorialMaster : public Component {
 public:
  // Settings.
  int targetLevel = 0;  // the completed-level count at which the tutorial runs
  Ref<UITutorialCursor> cursor;
  std::vector<Ref<UITutorialBase>> tutorials;  // the steps, in order

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  UITutorialBase* Active() const;
  int ActiveIndex() const { return activeTutorial; }
  bool HasEnded() const { return ended_; }

  // Backed by the scene's store under "TutorialPassed" followed by targetLevel.
  bool TutorialPassed() const;
  void SetTutorialPassed(bool passed);

  void Next();

 protected:
  void OnFirstFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  bool ShouldRun() const;
  UITutorialBase* StepAt(int index) const;
  int StepCount() const { return static_cast<int>(tutorials.size()); }
  void OnLevelStarted(LevelMaster* level);
  void OnLevelPreLoad(bool had, LevelMaster* previous);
  void OnLevelStateChanged(LevelState from, LevelState to);
  // Hides and disables the active step, disables the master and lets go of every event.
  void End();
  void Unsubscribe();

  int activeTutorial = 0;
  bool started_ = false;  // the target level has started
  bool ended_ = false;
  Ref<LevelMaster> startedLevel_;  // listened to for its end
};

}  // namespace dabble
