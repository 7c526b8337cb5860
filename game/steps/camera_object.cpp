/*
 * Selects a virtual camera by giving it a priority from the brain; both are checked first, so none
 * is requested when either is missing.
 */
#include "game/steps/camera_object.h"

#include "game/base/camera_brain.h"

namespace dabble {

void CameraObject::Reflect(Reflector& r) { r.Field("cam", cam, FieldFlags::Required); }

void CameraObject::Select() {
  VirtualCamera* virtualCamera = cam.Get();
  CameraBrain* brain = CameraBrain::Default();
  if (!virtualCamera || !brain) return;
  virtualCamera->SetPriority(brain->GetPriority());
}

}  // namespace dabble
