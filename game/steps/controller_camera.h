#pragma once
// ControllerCamera: a step that moves the view to its own camera object when it begins to
// appear, either by selecting it (the brain blends the real camera there) or, with `teleport`,
// by a cut made while the screen transition covers the view. The step stays in inAppear until
// the real camera stands within 0.01 units of the camera object and the appear delay has
// passed; it then restores the brain's authored blend time.
//
// A step without a camera changes nothing about the view and leaves its appear phase once the
// appear delay has passed (the validation pass warns about it).
#include "engine/core/ref.h"
#include "game/steps/camera_object.h"
#include "game/steps/controller_base.h"

namespace dabble {

class ControllerCamera : public ControllerBase {
 public:
  // Settings.
  Ref<CameraObject> cam;
  bool teleport = false;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  void Init(LevelMaster& level) override;
  bool Appear() override;
  // The cut: blend time 0, select the camera, and put the real camera exactly on it.
  virtual void Teleport();

  bool HasCamera() const { return hasCamera; }

 protected:
  bool HandleApear() override;

  bool hasCamera = false;  // fixed in Init
};

}  // namespace dabble
