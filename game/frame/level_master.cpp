/*
 * Drives one level copy from its first step to the win screen. Init connects the step machine's
 * win and fail events to GameWin and GameFail, and GameStart sets the machine going. Either
 * outcome then passes through the state change, the authored calls and the hand-over, in that
 * order. OnDestroyed undoes the connections made by Init.
 */
#include "game/frame/level_master.h"

#include "engine/render/sprite.h"
#include "game/base/field_ranges.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/steps/camera_system.h"
#include "game/steps/controller_state_machine.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_panel.h"
#include "game/base/ui_transition.h"

namespace dabble {

std::string_view LevelStateName(LevelState state) {
  switch (state) {
    case LevelState::start: return "start";
    case LevelState::process: return "process";
    case LevelState::win: return "win";
    case LevelState::fail: return "fail";
  }
  // Reached only by a value outside the enum.
  return "start";
}

void LevelMaster::Reflect(Reflector& r) {
  r.Field("character", character, FieldFlags::Required);
  r.Field("targetImage", targetImage, FieldFlags::Required);
  r.Field("targetPercent", targetPercent, kShareRange);
  r.Field("isWin", isWin);
  r.Field("controllers", controllers, FieldFlags::Required);
  r.Field("onLevelWon", onLevelWon);
}

void LevelMaster::Init() {
  ControllerStateMachine* machine = controllers.Get();
  if (!machine) return;  // reported by the validation pass
  machine->Init(*this);
  machine->OnWin.Add(this, &LevelMaster::GameWin);
  machine->OnFail.Add(this, &LevelMaster::GameFail);
}

void LevelMaster::OnDestroyed() {
  // A machine destroyed earlier took its events with it, so null leaves nothing to remove.
  if (ControllerStateMachine* machine = controllers.Get()) {
    machine->OnWin.Remove(this, &LevelMaster::GameWin);
    machine->OnFail.Remove(this, &LevelMaster::GameFail);
  }
}

void LevelMaster::ChangeState(LevelState next) {
  // Handlers run while state still holds the old value, so they must take the new one from their
  // argument and not from State().
  OnChangeState.Raise(state, next);
  state = next;
}

void LevelMaster::GameStart() {
  if (dabble::Character* c = character.Get()) {
    if (CharacterAnimation* a = c->Animation()) a->PlayPose();
  }
  OnChangeState.Raise(state, LevelState::process);
  if (ControllerStateMachine* machine = controllers.Get()) machine->Execute();
  state = LevelState::process;
  SetEnabled(true);
}

void LevelMaster::GameWin() {
  ChangeState(LevelState::win);
  onLevelWon.Invoke(GetScene());
  HandOverToWinScreen();
}

void LevelMaster::GameFail() { GameWin(); }

void LevelMaster::HandOverToWinScreen() {
  UIManager* ui = UIManager::Default();
  if (!ui) return;
  if (UIPanel* current = ui->Current()) current->Hide(true);
  UITransition* transition = ui->Transition();
  if (!transition) return;
  // The callback holds a Ref and not this, so it finds null if the level has been replaced by the
  // time it runs. The UI and camera managers are looked up again inside it for the same reason,
  // and they go to Win whether or not the level still exists.
  Ref<LevelMaster> self(this);
  transition->Execute([self] {
    if (LevelMaster* level = self.Get()) {
      if (dabble::Character* c = level->character.Get()) {
        if (CharacterAnimation* a = c->Animation()) a->PlayIdleShot();
      }
    }
    if (UIManager* manager = UIManager::Default()) manager->SetCurentState(UIState::Win);
    if (CameraSystem* cameras = CameraSystem::Default()) cameras->SetCurentState(CameraState::Win);
  });
}

}  // namespace dabble
