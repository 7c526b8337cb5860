/*
 * Keeps the current camera state and selects the matching camera object when it changes. OnCreate
 * registers the instance and copies the four settings into an array indexed by state; lookups read
 * that array, so a setting changed afterwards has no effect on them.
 */
#include "game/steps/camera_system.h"

#include "engine/core/validation_report.h"

namespace dabble {

void CameraSystem::Reflect(Reflector& r) {
  r.Field("_startCamera", _startCamera);
  r.Field("_processCamera", _processCamera);
  r.Field("_winCamera", _winCamera);
  r.Field("_failCamera", _failCamera);
}

void CameraSystem::Validate(ValidationReport& report) const {
  const std::pair<const char*, const Ref<CameraObject>*> fields[] = {
      {"_startCamera", &_startCamera},
      {"_processCamera", &_processCamera},
      {"_winCamera", &_winCamera},
      {"_failCamera", &_failCamera}};
  for (const auto& [name, field] : fields) {
    if (!*field) report.Warning(*this, name, "is not set: switching to this state keeps the view");
  }
}

void CameraSystem::OnCreate() {
  _default = Ref<CameraSystem>(this);
  _stateToCamera[static_cast<int>(CameraState::Start)] = _startCamera;
  _stateToCamera[static_cast<int>(CameraState::Process)] = _processCamera;
  _stateToCamera[static_cast<int>(CameraState::Win)] = _winCamera;
  _stateToCamera[static_cast<int>(CameraState::Fail)] = _failCamera;
}

CameraObject* CameraSystem::Item(CameraState state) const {
  const int index = static_cast<int>(state);
  // A value cast from outside the enum would otherwise index past the array.
  if (index < 0 || index >= static_cast<int>(_stateToCamera.size())) return nullptr;
  return _stateToCamera[index].Get();
}

void CameraSystem::SetCurentState(CameraState next) {
  if (next == _curentState) return;
  // A state without a camera object still becomes current; this call just selects nothing for it.
  if (CameraObject* camera = Item(next)) camera->Select();
  const CameraState old = _curentState;
  // Listeners run while CurentState() still returns the old state, so one that needs the new state
  // must take it from the second argument.
  OnStateChanged.Raise(old, next);
  _curentState = next;
}

}  // namespace dabble
