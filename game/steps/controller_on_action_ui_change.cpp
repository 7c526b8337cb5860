/*
 * Sets the configured UI state on the default UI manager when the watched step event fires;
 * without a manager nothing happens.
 */
#include "game/steps/controller_on_action_ui_change.h"

#include "game/base/ui_manager.h"

namespace dabble {

void ControllerOnActionUIChange::Reflect(Reflector& r) {
  ControllerOnAction::Reflect(r);
  r.Field("toState", toState);
}

void ControllerOnActionUIChange::Act() {
  if (UIManager* manager = UIManager::Default()) manager->SetCurentState(toState);
}

}  // namespace dabble
