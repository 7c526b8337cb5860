/*
 * Swaps in the next level and resets the UI, either directly or as the first of the two callbacks
 * handed to the transition.
 */
#include "game/ui/level_move_on.h"

#include "game/base/ui_manager.h"
#include "game/base/ui_transition.h"
#include "game/frame/level_manager.h"

namespace dabble {

void MoveOnToNextLevel() {
  if (LevelManager* levels = LevelManager::Default()) levels->NextLevel();
  if (UIManager* ui = UIManager::Default()) ui->SetCurentState(UIState::Start);
}

bool ExecuteMoveOn(std::function<void()> done) {
  UIManager* ui = UIManager::Default();
  UITransition* transition = ui ? ui->Transition() : nullptr;
  if (!transition) return false;
  transition->Execute(
      [done = std::move(done)] {
        MoveOnToNextLevel();
        if (done) done();
      },
      [] {
        // Without a level manager there is no upcoming level to wait for, so the answer is true.
        LevelManager* levels = LevelManager::Default();
        return !levels || levels->UpcomingReady();
      });
  return true;
}

}  // namespace dabble
