/*
 * Selecting the step subscribes OnPress to the touch surface, and a press ends the step only if a
 * drawing step would hear it. Presses that miss leave the subscription in place, so the next one
 * is tested again. Once isFinished is set, Select no longer subscribes and Repeat no longer
 * replays the demonstration.
 */
#include "game/tutorial/ui_tutorial_sub_press.h"

#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_panel.h"
#include "game/casting/controller_cast.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/controller_state_machine.h"

namespace dabble {

void UITutorialSubPress::Select() {
  // Drops any earlier subscription first, so selecting twice leaves one handler rather than two.
  Deselect();
  const UIManager* ui = UIManager::Default();
  UIDrag* surface = ui ? ui->Input() : nullptr;
  if (!surface || isFinished) return;
  // Remembered so that Deselect unsubscribes from this very surface, even if the manager's input
  // is another one by then.
  touch_ = surface;
  surface->PointerDown.Add(this, &UITutorialSubPress::OnPress);
}

void UITutorialSubPress::Deselect() {
  if (UIDrag* surface = touch_.Get())
    surface->PointerDown.Remove(this, &UITutorialSubPress::OnPress);
  touch_.Reset();
}

void UITutorialSubPress::Repeat() {
  if (!isFinished) UITutorialSubTest::Repeat();
}

void UITutorialSubPress::OnDestroyed() { Deselect(); }

bool UITutorialSubPress::PressReachesDrawingStep() {
  const UIManager* ui = UIManager::Default();
  const UIPanel* panel = ui ? ui->PanelOf(UIState::Process) : nullptr;
  if (!panel || !panel->IsEnabled()) return false;
  const LevelManager* levels = LevelManager::Default();
  const LevelMaster* level = levels ? levels->CurrentLevel() : nullptr;
  const ControllerStateMachine* machine = level ? level->Controllers() : nullptr;
  if (!machine || !machine->IsEnabled()) return false;
  // The cast gives null both without a current step and for a step of another kind.
  const auto* step = dynamic_cast<const ControllerCast*>(machine->Current());
  // A path step completing by itself ignores the finger.
  return step && step->State() == ControllerState::inProcess && !step->AutoMove();
}

void UITutorialSubPress::OnPress(Vec3) {
  if (isFinished || !PressReachesDrawingStep()) return;
  // Set before Hide, so a later Repeat or Select finds the step already finished.
  isFinished = true;
  Deselect();
  Hide();
}

}  // namespace dabble
