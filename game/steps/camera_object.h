#pragma once
// CameraObject: one authored virtual camera that a step or the camera system can select.
// Selecting hands the virtual camera the camera brain's next priority, so the newest selection
// outranks every earlier one and the brain makes it live (unless some virtual camera carries a
// higher authored priority).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rig/virtual_camera.h"

namespace dabble {

class CameraObject : public Component {
 public:
  // Settings.
  Ref<VirtualCamera> cam;

  void Reflect(Reflector& r) override;

  VirtualCamera* Virtual() const { return cam.Get(); }

  // Does nothing without a virtual camera or a registered camera brain (content errors the
  // validation pass reports).
  void Select();
};

}  // namespace dabble
