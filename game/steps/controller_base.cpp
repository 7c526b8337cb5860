/*
 * Moves a level step through its states and raises the events that go with them. Appear, Hide and
 * Restart set a state and the time it may end; Execute then runs the one handler for the current
 * state, which moves on when time or progress allows. Since a call handles one state, even a step
 * without delays needs separate calls to start processing, to hide and to finish.
 */
#include "game/steps/controller_base.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/base/ui_drag.h"

namespace dabble {

std::string_view ControllerStateName(ControllerState state) {
  switch (state) {
    case ControllerState::none: return "none";
    case ControllerState::inAppear: return "inAppear";
    case ControllerState::inProcess: return "inProcess";
    case ControllerState::inHide: return "inHide";
    case ControllerState::finished: return "finished";
  }
  return "none";
}

void ControllerBase::Reflect(Reflector& r) {
  r.Field("autoFinish", autoFinish);
  r.Field("appearDelay", appearDelay);
  r.Field("hideDelay", hideDelay);
  r.Field("onAppear", onAppear);
  r.Field("onProcess", onProcess);
  r.Field("onHide", onHide);
}

void ControllerBase::SetProgress(float value) {
  // std::clamp keeps a NaN as it is; the machine reads a NaN outcome as a fail.
  progress = std::clamp(value, -1.0f, 1.0f);
}

bool ControllerBase::Appear() {
  if (state == ControllerState::inAppear) return false;
  // State and end time are set before the events go out, so listeners see the step as appearing
  // and a nested Appear returns false.
  state = ControllerState::inAppear;
  nextDelay = GetScene().GetTime().now + appearDelay;
  OnAppear.Raise();
  onAppear.Invoke(GetScene());
  SetEnabled(true);
  return true;
}

bool ControllerBase::Hide() {
  if (state == ControllerState::inHide || state == ControllerState::finished) return false;
  state = ControllerState::inHide;
  // With now = 10 and hideDelay = 1, the phase ends at the first Execute at or after 11.
  nextDelay = GetScene().GetTime().now + hideDelay;
  OnHide.Raise();
  onHide.Invoke(GetScene());
  SetEnabled(true);
  return true;
}

void ControllerBase::Execute() {
  if (!IsEnabled()) return;
  switch (state) {
    case ControllerState::inAppear: HandleApear(); break;
    case ControllerState::inProcess: HandleProcess(); break;
    case ControllerState::inHide: HandleHide(); break;
    case ControllerState::none:
    case ControllerState::finished: break;
  }
}

// Goes back to the appear phase without raising OnAppear or onAppear, and drops a pending Finish
// request and the progress made.
bool ControllerBase::Restart() {
  if (state == ControllerState::inHide || state == ControllerState::finished) return false;
  state = ControllerState::inAppear;
  nextDelay = GetScene().GetTime().now + appearDelay;
  SetEnabled(true);
  finish = false;
  SetProgress(0);
  return true;
}

void ControllerBase::InputDown(const UIDrag& touch) {
  if (state == ControllerState::inProcess) {
    inputPositionUI = Vec3(touch.Position(), 0.0f);
    hasInput = true;
  } else {
    // A press outside processing is dropped, so a finger already down when processing starts
    // counts only from the next InputDown.
    hasInput = false;
  }
}

void ControllerBase::InputUp(const UIDrag& touch) {
  inputPositionUI = Vec3(touch.Position(), 0.0f);
  hasInput = false;
}

bool ControllerBase::CheckFinish() {
  const float p = Progress();
  // A NaN fails both comparisons, so it does not end the step by itself.
  return p >= 1.0f || p <= -1.0f;
}

bool ControllerBase::HandleApear() {
  if (GetScene().GetTime().now < nextDelay) return false;
  state = ControllerState::inProcess;
  OnAppearHandleEnd.Raise();
  onProcess.Invoke(GetScene());
  return true;
}

bool ControllerBase::HandleProcess() {
  // CheckFinish stands first so that progress is read even when Finish was requested; a step kind
  // that records its progress in that read is then up to date before hiding.
  if (!CheckFinish() && !finish) return false;
  Hide();
  // Cleared after Hide, so its listeners still see the input as it was. A used request must not
  // end the next run.
  hasInput = false;
  finish = false;
  return true;
}

bool ControllerBase::HandleHide() {
  if (GetScene().GetTime().now < nextDelay) return false;
  state = ControllerState::finished;
  // Disabled before the events, so a listener that makes the step appear again leaves it enabled;
  // the other order would switch it off.
  SetEnabled(false);
  OnHideHandleEnd.Raise();
  OnFinish.Raise();
  return true;
}

}  // namespace dabble
