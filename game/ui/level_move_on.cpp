#include "game/ui/level_move_on.h"

#include "game/base/ui_manager.h"
#include "game/base/ui_transition.h"
#include "game/frame/level_manager.h"

namespace dabble {

void MoveOnToNextLevel() {
  if (LevelManager* levels = LevelManager::Default()) levels->NextLevel();
  if (UIManager* ui = UIManager::Default()) ui->SetCurentState(UIState::Start);
}

void ExecuteMoveOn(std::function<void()> done) {
  UIManager* ui = UIManager::Default();
  UITransition* transition = ui ? ui->Transition() : nullptr;
  if (!transition) return;
  transition->Execute([done = std::move(done)] {
    MoveOnToNextLevel();
    if (done) done();
  });
}

}  // namespace dabble
