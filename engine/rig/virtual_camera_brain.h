#pragma once
// VirtualCameraBrain: on the real camera's object, moves it to the live virtual camera.
//
// Each frame, in its late handler (ExecutionOrder::Late, so after the default late handlers
// that may move virtual cameras), the brain takes the best virtual camera (see
// VirtualCamera) as live. When the live camera changes, the real camera blends from where it
// is to the live one over the default blend time, eased by `blendEase`, position, rotation
// and field of view together; a blend time of 0 cuts. The first camera ever live is cut to.
// The blend aims at the live camera's current placement every frame, and once the blend is
// over the real camera follows it exactly.
//
// The field of view is written to the Camera component on the same object, when there is one,
// and can be read with FieldOfView().
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/rig/virtual_camera.h"
#include "engine/tween/ease.h"

namespace dabble {

class VirtualCameraBrain : public Component {
 public:
  Ease blendEase = Ease::InOutCubic;

  void Reflect(Reflector& r) override;
  int ExecutionOrder() const override { return ExecutionOrder::Late; }

  float DefaultBlendTime() const { return defaultBlendTime_; }
  // Seconds of game time; 0 or below cuts. A blend already running keeps its duration.
  void SetDefaultBlendTime(float seconds) { defaultBlendTime_ = seconds; }

  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // Share of the running blend done, 0..1 (1 when not blending).
  float BlendProgress() const;
  // The field of view shown, degrees.
  float FieldOfView() const { return fieldOfView_; }

 protected:
  void OnLateFrame() override;

 private:
  float defaultBlendTime_ = 2.0f;
  Ref<VirtualCamera> live_;
  bool everLive_ = false;
  bool blending_ = false;
  double elapsed_ = 0;
  double duration_ = 0;
  Vec3 fromPosition_{0.0f};
  Quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float fromFieldOfView_ = 60.0f;
  float fieldOfView_ = 60.0f;
};

}  // namespace dabble
