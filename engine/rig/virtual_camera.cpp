/*
 * Registers a virtual camera with its scene and stamps it from the scene-wide counter whenever it
 * is enabled or its priority is set, so that ties have a newest camera.
 */
#include "engine/rig/virtual_camera.h"

#include "engine/core/scene.h"
#include "engine/rig/virtual_camera_registry.h"

namespace dabble {

void VirtualCamera::Reflect(Reflector& r) {
  // Reads the field directly, so no new stamp is taken here.
  r.Field("priority", priority_);
  r.Field("fieldOfView", fieldOfView);
}

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  stamp_ = GetScene().Service<VirtualCameraRegistry>().NextStamp();
}

void VirtualCamera::OnCreate() { GetScene().Service<VirtualCameraRegistry>().Register(*this); }

void VirtualCamera::OnEnabled() {
  stamp_ = GetScene().Service<VirtualCameraRegistry>().NextStamp();
}

}  // namespace dabble
