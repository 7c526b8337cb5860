#include "game/steps/controller_on_action_ui_change.h"

namespace dabble {

void ControllerOnActionUIChange::Reflect(Reflector& r) {
  ControllerOnAction::Reflect(r);
  r.Field("toState", toState);
}

void ControllerOnActionUIChange::Act() {
  // Not yet connected: the UI manager does not exist yet. This becomes
  // UIManager::Default()->SetCurentState(toState).
}

}  // namespace dabble
