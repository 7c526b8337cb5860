/*
 * Moves the real camera to the best virtual camera, either by a timed blend or by copying it
 * exactly. A change of live camera records the current placement as the blend's start; later
 * frames advance the clock and ease toward the target.
 */
#include "engine/rig/virtual_camera_brain.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/move.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera_registry.h"

namespace dabble {

void VirtualCameraBrain::Reflect(Reflector& r) {
  r.Field("defaultBlendTime", defaultBlendTime_);
  r.Field("blendEase", blendEase);
}

float VirtualCameraBrain::BlendProgress() const {
  // A blend starts only with a positive duration, so this never divides by zero.
  return blending_ ? static_cast<float>(elapsed_ / duration_) : 1.0f;
}

void VirtualCameraBrain::OnLateFrame() {
  VirtualCamera* best = GetScene().Service<VirtualCameraRegistry>().Best();
  Transform& self = GetTransform();
  if (best != live_.Get()) {
    live_ = best;
    blending_ = false;
    if (best && everLive_ && defaultBlendTime_ > 0.0f) {
      blending_ = true;
      elapsed_ = 0;
      duration_ = defaultBlendTime_;
      // Taken from the current placement, so a change in mid-blend continues from there without a
      // jump.
      fromPosition_ = self.Position();
      fromRotation_ = self.Rotation();
      fromFieldOfView_ = fieldOfView_;
    }
    everLive_ = everLive_ || best;
  } else if (blending_) {
    elapsed_ += GetScene().GetTime().frameDeltaPrecise;
    // Ending here makes this same frame copy the target exactly; at 0.5 of 2 seconds the share is
    // 0.25.
    if (elapsed_ >= duration_) blending_ = false;
  }
  // With no camera to follow, the real one stays where it was.
  if (!best) return;

  const Transform& target = best->GetTransform();
  if (blending_) {
    const float t = EaseValue(blendEase, static_cast<float>(elapsed_ / duration_));
    self.SetPositionAndRotation(LerpUnclamped(fromPosition_, target.Position(), t),
                                SlerpUnclamped(fromRotation_, target.Rotation(), t));
    fieldOfView_ = LerpUnclamped(fromFieldOfView_, best->fieldOfView, t);
  } else {
    self.SetPositionAndRotation(target.Position(), target.Rotation());
    fieldOfView_ = best->fieldOfView;
  }
  if (Camera* camera = Owner().GetComponent<Camera>()) camera->fieldOfView = fieldOfView_;
}

}  // namespace dabble
