#pragma once
// The real camera of a step scene (camera, virtual-camera brain cutting at once, CameraBrain)
// and one camera object for the step, both at `position` looking along +Z. Build it inside a
// creation batch; reset CameraBrain's default afterwards.
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera.h"
#include "engine/rig/virtual_camera_brain.h"
#include "game/base/camera_brain.h"
#include "game/steps/camera_object.h"

namespace dabble::test {

struct StepView {
  Camera* camera = nullptr;
  CameraObject* stepCamera = nullptr;
};

inline StepView BuildStepView(Scene& scene, Vec3 position) {
  SceneObject& view = scene.CreateObject("View");
  view.GetTransform().SetPosition(position);
  StepView out;
  out.camera = &view.AddComponent<Camera>();
  auto& vbrain = view.AddComponent<VirtualCameraBrain>();
  vbrain.SetDefaultBlendTime(0);
  auto& brain = view.AddComponent<CameraBrain>();
  brain.cam = *out.camera;
  brain.brain = vbrain;
  SceneObject& camObject = scene.CreateObject("Step Camera");
  camObject.GetTransform().SetPosition(position);
  auto& vcam = camObject.AddComponent<VirtualCamera>();
  out.stepCamera = &camObject.AddComponent<CameraObject>();
  out.stepCamera->cam = vcam;
  return out;
}

}  // namespace dabble::test
