/*
 * Walks a list of steps with one index, current, which is -1 until Execute sets it to 0. The frame
 * loop only executes the current step; the index advances when that step raises its finish event.
 * Becoming current enables a step and subscribes the machine to it, and finishing undoes both
 * before the next step is set up.
 */
#include "game/steps/controller_state_machine.h"

#include <string>

#include "engine/core/validation_report.h"

namespace dabble {

void ControllerStateMachine::Reflect(Reflector& r) { r.Field("controllers", controllers); }

void ControllerStateMachine::Validate(ValidationReport& report) const {
  if (controllers.empty()) report.Error(*this, "controllers", "has no steps");
  for (size_t i = 0; i < controllers.size(); ++i) {
    if (!controllers[i])
      report.Error(*this, "controllers[" + std::to_string(i) + "]", "is not set");
  }
}

ControllerBase* ControllerStateMachine::Current() const {
  return InRange() ? controllers[static_cast<size_t>(current)].Get() : nullptr;
}

// Steps stay disabled until SetController makes them current.
void ControllerStateMachine::OnCreate() {
  for (const auto& step : controllers) {
    if (step) step->SetEnabled(false);
  }
}

void ControllerStateMachine::Init(LevelMaster& level) {
  for (const auto& step : controllers) {
    if (step) step->Init(level);
  }
}

void ControllerStateMachine::Execute() {
  // Without steps there is nothing to run and no outcome; the validation pass reports it.
  if (controllers.empty()) return;
  current = 0;
  SetEnabled(true);
  if (ControllerBase* step = Current()) {
    SetController(*step);
    step->Appear();
  }
}

void ControllerStateMachine::OnFrame() {
  // Covers a machine enabled before Execute: current is still -1, so it switches itself off until
  // Execute enables it again.
  if (!InRange()) {
    SetEnabled(false);
    return;
  }
  if (ControllerBase* step = Current()) step->Execute();
}

void ControllerStateMachine::SetController(ControllerBase& step) {
  // Subscribing comes before the caller's Appear, so an event raised inside Appear is not missed.
  step.OnAppear.Add(this, &ControllerStateMachine::OnControllerAppear);
  step.OnFinish.Add(this, &ControllerStateMachine::OnControllerFinish);
  step.OnHide.Add(this, &ControllerStateMachine::OnControllerHide);
  step.SetEnabled(true);
  OnChange.Raise(&step);
}

void ControllerStateMachine::UnsetController(ControllerBase& step) {
  step.OnAppear.Remove(this, &ControllerStateMachine::OnControllerAppear);
  step.OnFinish.Remove(this, &ControllerStateMachine::OnControllerFinish);
  step.OnHide.Remove(this, &ControllerStateMachine::OnControllerHide);
  step.SetEnabled(false);
}

bool ControllerStateMachine::NextController() {
  if (ControllerBase* step = Current()) UnsetController(*step);
  // At the last step, such as index 2 of 3, current stays put, so OnControllerFinish can still
  // read that step's progress through Current().
  if (current + 1 >= static_cast<int>(controllers.size())) return false;
  current += 1;
  if (ControllerBase* step = Current()) SetController(*step);
  return true;
}

void ControllerStateMachine::OnControllerAppear() {}

void ControllerStateMachine::OnControllerHide() { OnPreChange.Raise(Current()); }

void ControllerStateMachine::OnControllerFinish() {
  if (NextController()) {
    if (ControllerBase* step = Current()) step->Appear();
    return;
  }
  Stop();
  SetEnabled(false);
  OnFinish.Raise();
  // Read after the OnFinish listeners have run; an empty last entry counts as progress 0 and
  // therefore as a fail.
  const ControllerBase* last = Current();
  const float progress = last ? last->Progress() : 0.0f;
  if (progress > 0.0f) {
    OnWin.Raise();
  } else {
    OnFail.Raise();
  }
}

void ControllerStateMachine::Stop() {
  for (const auto& step : controllers) {
    if (step) UnsetController(*step);
  }
}

void ControllerStateMachine::OnDestroyed() { Stop(); }

void ControllerStateMachine::InputDown(const UIDrag& touch) {
  if (ControllerBase* step = Current()) step->InputDown(touch);
}

void ControllerStateMachine::InputUp(const UIDrag& touch) {
  ControllerBase* step = Current();
  // A release reaches the step only while it is enabled; a press is forwarded without that test.
  if (step && step->IsEnabled()) step->InputUp(touch);
}

}  // namespace dabble
