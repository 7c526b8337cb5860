#pragma once
// CameraBrain: the scene-wide handle on the real camera (on the real camera's object, whose
// transform is the view), on the virtual-camera brain that moves it, on the brain's authored
// default blend time and on the priority counter every selection draws from.
//
// The creation handler registers the instance as Default (the last one created wins) and
// captures the brain's default blend time, which DefaultBlendTime() restores after a teleport
// has set it to 0.
#include "engine/core/component.h"
#include "engine/core/execution_order.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera_brain.h"

namespace dabble {

class CameraBrain : public Component {
 public:
  // Settings.
  Ref<dabble::Camera> cam;
  Ref<VirtualCameraBrain> brain;

  // The registered instance, or nullptr before one is created or once it has been destroyed.
  static CameraBrain* Default() { return _default.Get(); }
  // For test fixtures that build a fresh scene.
  static void ResetDefault() { _default.Reset(); }

  void Reflect(Reflector& r) override;
  int ExecutionOrder() const override { return ExecutionOrder::Service; }

  dabble::Camera* Camera() const { return cam.Get(); }
  VirtualCameraBrain* Brain() const { return brain.Get(); }

  // The next value of the shared counter (2 for the first call).
  int GetPriority();
  void SetBlendTime(float time);
  // Restores the blend time captured at creation.
  void DefaultBlendTime();
  // The blend time captured at creation.
  float AuthoredBlendTime() const { return defaultBlendTime; }

 protected:
  void OnCreate() override;

 private:
  static inline Ref<CameraBrain> _default;
  float defaultBlendTime = 0;
  int priority = 1;
};

}  // namespace dabble
