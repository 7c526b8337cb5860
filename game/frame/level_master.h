#pragma once
// LevelMaster: on the root of every level template. It holds the level's character, target
// picture and score settings and its step machine; it starts the steps and, when they end,
// hands the level over to the win screen. Win and fail end the same way: the level never
// enters `fail`, and the win screen presents the outcome by `isWin`.
#include <memory>
#include <string_view>

#include "engine/core/authored_event.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace dabble {

class Character;
class ControllerStateMachine;
struct Sprite;

enum class LevelState { start = 0, process = 1, win = 2, fail = 3 };

// "start", "process", ... for reports.
std::string_view LevelStateName(LevelState state);

class LevelMaster final : public Component {
 public:
  // Settings.
  Ref<dabble::Character> character;
  std::shared_ptr<Sprite> targetImage;  // the finished look, shown by the panels
  float targetPercent = 0.75f;          // share the win panel's bar fills to
  bool isWin = true;                    // whether the win panel presents the level as won
  Ref<ControllerStateMachine> controllers;
  // Calls written in the level file, run when its steps have ended (won or not), before the
  // win screen takes over: the level's coin award, for one.
  AuthoredEvent onLevelWon;

  // Raised with (old, new) before `state` takes the new value.
  Event<LevelState, LevelState> OnChangeState;

  void Reflect(Reflector& r) override;

  dabble::Character* Character() const { return character.Get(); }
  const std::shared_ptr<Sprite>& TargetImage() const { return targetImage; }
  float TargetPercent() const { return targetPercent; }
  bool IsWin() const { return isWin; }
  ControllerStateMachine* Controllers() const { return controllers.Get(); }
  LevelState State() const { return state; }

  // Initialises the step machine with this level and listens for its outcome.
  void Init();
  // Poses the character and starts the first step.
  void GameStart();
  void GameWin();
  // Ends the level exactly as GameWin does.
  void GameFail();

 protected:
  void OnDestroyed() override;

 private:
  void ChangeState(LevelState next);
  void HandOverToWinScreen();

  LevelState state = LevelState::start;
};

}  // namespace dabble
