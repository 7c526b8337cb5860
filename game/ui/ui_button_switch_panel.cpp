/*
 * Carries out a press either through the UI manager's transition or directly. Both ways end in
 * SwitchAction, which changes the level first, then the UI state, then the camera state, and last
 * clears the flag that turns further presses away.
 */
#include "game/ui/ui_button_switch_panel.h"

#include "engine/core/assert.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_transition.h"
#include "game/frame/level_manager.h"
#include "game/steps/camera_system.h"

namespace dabble {

void UIButtonSwitchPanel::Reflect(Reflector& r) {
  UIButton::Reflect(r);
  r.Field("state", state);
  r.Field("cam", cam);
  r.Field("level", level);
}

void UIButtonSwitchPanel::Click() {
  if (inTransition) return;
  inTransition = true;
  UITransition* transition = nullptr;
  if (level == LevelManagerAction::Restart || level == LevelManagerAction::Next) {
    const UIManager* ui = UIManager::Default();
    transition = ui ? ui->Transition() : nullptr;
    // Without one (a debug build stops here) the level changes in plain view.
    DABBLE_ASSERT(transition, "UIButtonSwitchPanel needs the UI manager's transition");
  }
  if (transition) {
    // The callbacks may run after this button is destroyed, so they look it up through a reference
    // instead of using this.
    Ref<UIButtonSwitchPanel> self(this);
    // The level the action loads may still be on its way: the view stays covered until it is here.
    transition->Execute(
        [self] {
          if (UIButtonSwitchPanel* button = self.Get()) button->SwitchAction();
        },
        [self] {
          // True lets the view be uncovered. Only Next waits for a level; a missing button or
          // level manager counts as ready, so the cover is not held for nothing.
          const UIButtonSwitchPanel* button = self.Get();
          LevelManager* levels = LevelManager::Default();
          return !button || !levels || button->level != LevelManagerAction::Next ||
                 levels->UpcomingReady();
        });
  } else {
    SwitchAction();
  }
  // The base Click is not called, so the event is raised here; on the direct way the switch is
  // already done by then.
  OnClickAction.Raise();
}

void UIButtonSwitchPanel::SwitchAction() {
  LevelManager* levels = LevelManager::Default();
  // With None no level manager is needed, and the UI and camera states still switch.
  DABBLE_ASSERT(levels || level == LevelManagerAction::None,
                "UIButtonSwitchPanel needs the level manager");
  if (levels) {
    switch (level) {
      case LevelManagerAction::Next: levels->NextLevel(); break;
      case LevelManagerAction::Restart: levels->RestartLevel(); break;
      case LevelManagerAction::Start: levels->LoadStoredLevel(); break;
      case LevelManagerAction::None: break;
    }
  }
  UIManager* ui = UIManager::Default();
  DABBLE_ASSERT(ui, "UIButtonSwitchPanel needs the UI manager");
  if (ui) ui->SetCurentState(state);
  if (CameraSystem* cameras = CameraSystem::Default()) cameras->SetCurentState(cam);
  inTransition = false;
}

}  // namespace dabble
