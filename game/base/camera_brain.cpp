/*
 * Registers the camera handle and passes blend times on to the brain; the authored time is
 * captured at creation, before SetBlendTime() can replace it, and without a brain the setters do
 * nothing.
 */
#include "game/base/camera_brain.h"

namespace dabble {

void CameraBrain::Reflect(Reflector& r) {
  r.Field("cam", cam, FieldFlags::Required);
  r.Field("brain", brain, FieldFlags::Required);
}

void CameraBrain::OnCreate() {
  _default = Ref<CameraBrain>(this);
  if (VirtualCameraBrain* b = brain.Get()) defaultBlendTime = b->DefaultBlendTime();
}

int CameraBrain::GetPriority() {
  priority = priority + 1;
  return priority;
}

void CameraBrain::SetBlendTime(float time) {
  if (VirtualCameraBrain* b = brain.Get()) b->SetDefaultBlendTime(time);
}

void CameraBrain::DefaultBlendTime() { SetBlendTime(defaultBlendTime); }

}  // namespace dabble
