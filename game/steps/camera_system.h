#pragma once
// CameraSystem: the scene-wide map from the game's camera states to camera objects, with the
// current state. It starts in Start without selecting anything, so until the first change the
// live view is whichever virtual camera carries the highest authored priority.
//
// SetCurentState(s): nothing when s is the current state; otherwise selects the camera object
// of s (none when that setting is empty), raises OnStateChanged(old, s), then stores s.
#include <array>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/execution_order.h"
#include "engine/core/ref.h"
#include "game/steps/camera_object.h"
#include "game/steps/camera_state.h"

namespace dabble {

class CameraSystem : public Component {
 public:
  // Settings.
  Ref<CameraObject> _startCamera;
  Ref<CameraObject> _processCamera;
  Ref<CameraObject> _winCamera;
  Ref<CameraObject> _failCamera;

  // (old, new), on every change, before the new state is stored.
  Event<CameraState, CameraState> OnStateChanged;

  // The registered instance (the last one created), or nullptr.
  static CameraSystem* Default() { return _default.Get(); }
  // For test fixtures that build a fresh scene.
  static void ResetDefault() { _default.Reset(); }

  void Reflect(Reflector& r) override;
  // An empty camera setting leaves its state without a view.
  void Validate(ValidationReport& report) const override;
  int ExecutionOrder() const override { return ExecutionOrder::Service; }

  CameraState CurentState() const { return _curentState; }
  void SetCurentState(CameraState next);
  // The camera object mapped to `state`, or nullptr.
  CameraObject* Item(CameraState state) const;
  CameraObject* operator[](CameraState state) const { return Item(state); }

 protected:
  void OnCreate() override;

 private:
  static inline Ref<CameraSystem> _default;
  std::array<Ref<CameraObject>, 4> _stateToCamera;  // indexed by CameraState
  CameraState _curentState = CameraState::Start;
};

}  // namespace dabble
