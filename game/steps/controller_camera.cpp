/*
 * Brings the view to a camera object during a step's appear phase, either by selecting it and
 * waiting for the brain to get there or by cutting to it behind the UI transition. HandleApear
 * holds the step until the view has arrived, and then the base delay applies too.
 */
#include "game/steps/controller_camera.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/validation_report.h"
#include "game/base/camera_brain.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_transition.h"

namespace dabble {
namespace {

// The view counts as arrived within 0.01 units of the camera object.
constexpr float kArrivedSqrDistance = 0.0001f;

}  // namespace

void ControllerCamera::Reflect(Reflector& r) {
  ControllerBase::Reflect(r);
  r.Field("cam", cam);
  r.Field("teleport", teleport);
}

void ControllerCamera::Validate(ValidationReport& report) const {
  ControllerBase::Validate(report);
  if (!cam) report.Warning(*this, "cam", "is not set: the step keeps the view where it is");
}

// Read by Appear and HandleApear, so Init has to run before them.
void ControllerCamera::Init(LevelMaster&) { hasCamera = static_cast<bool>(cam); }

bool ControllerCamera::Appear() {
  if (!ControllerBase::Appear()) return false;
  if (!hasCamera) return true;
  if (teleport) {
    UIManager* ui = UIManager::Default();
    UITransition* transition = ui ? ui->Transition() : nullptr;
    if (transition) {
      // The step may be gone (level replaced) by the time the view is covered.
      Ref<ControllerCamera> self(this);
      transition->Execute([self] {
        if (ControllerCamera* step = self.Get()) step->Teleport();
      });
    } else {
      // Nothing to hide the cut behind: cut at once rather than never arriving.
      Teleport();
    }
  } else if (CameraObject* camera = cam.Get()) {
    camera->Select();
  }
  return true;
}

bool ControllerCamera::HandleApear() {
  CameraObject* camera = cam.Get();
  CameraBrain* brain = CameraBrain::Default();
  // Without a camera object or a brain there is no arrival to wait for, so the delay alone
  // decides.
  if (hasCamera && camera && brain) {
    const Vec3 d = camera->GetTransform().Position() - brain->GetTransform().Position();
    // Compares squares: an offset of 0.02 gives 0.0004 and waits, while 0.005 gives 0.000025 and
    // passes. The negated test also keeps waiting on a NaN distance.
    if (!(SqrMagnitude(d) < kArrivedSqrDistance)) return false;
  }
  if (!ControllerBase::HandleApear()) return false;
  // Left until the appear phase has ended, so this step does not replace the blend time of 0 from
  // Teleport before the view has arrived.
  if (brain) brain->DefaultBlendTime();
  return true;
}

void ControllerCamera::Teleport() {
  CameraBrain* brain = CameraBrain::Default();
  CameraObject* camera = cam.Get();
  if (!brain || !camera) return;
  // Set before Select, so the blend time is already 0 when the new priority takes effect.
  brain->SetBlendTime(0);
  camera->Select();
  Transform& view = brain->GetTransform();
  const Transform& target = camera->GetTransform();
  // Moving the brain's own transform closes the distance that HandleApear measures.
  view.SetPosition(target.Position());
  view.SetRotation(target.Rotation());
}

}  // namespace dabble
