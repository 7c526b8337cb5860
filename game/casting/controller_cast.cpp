/*
 * Turns touch input into physics rays and hands each result to the derived step. InputDown and
 * InputUp only move the cast point and set flags; HandleProcess later reads them, picks the ray's
 * origin for the current mode and casts. The shared state is rayCastPosition, hasInput and
 * autoMove, the last of which takes over from the finger near the end of a path. Init and Appear
 * record the positions that Restart and the camera's return go back to.
 */
#include "game/casting/controller_cast.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/validation_report.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/base/field_ranges.h"
#include "game/base/game_data.h"
#include "game/base/camera_brain.h"
#include "game/base/ui_drag.h"

namespace dabble {
namespace {

const Vec3 kForward(0.0f, 0.0f, 1.0f);
constexpr float kCamReturnRate = 5.0f;
// The square of 0.001 units, compared with a squared distance to spare the root.
constexpr float kCamAtStartSqrDistance = 0.000001f;

}  // namespace

void ControllerCast::Reflect(Reflector& r) {
  ControllerCamera::Reflect(r);
  r.Field("rayCastPosition", rayCastPosition, kLocalPositionRange);
  r.Field("targetLayer", targetLayer);
  r.Field("touchMove", touchMove);
  r.Field("nearTouch", nearTouch, kLocalPositionRange);
  r.Field("lazySpeed", lazySpeed, kSpeedRange);
  r.Field("follower", follower, FieldFlags::Required);
  r.Field("cameraFollow", cameraFollow);
  r.Field("minPercentToEndPath", minPercentToEndPath, kShareRange);
  r.Field("inputScale", inputScale, kScaleRange);
}

void ControllerCast::Validate(ValidationReport& report) const {
  // Not the camera step's warning: a cast step cannot do without its camera.
  ControllerBase::Validate(report);
  if (!cam) report.Error(*this, "cam", "is not set: a cast step needs its camera");
  if (autoFinish && !ProgressCanReachFull()) {
    report.Warning(*this, "autoFinish",
                   "is set on a step whose progress never reaches 1 (a paint step without a "
                   "path): the in-level panel treats it as not finishing by itself and shows "
                   "its finish button");
  }
}

bool ControllerCast::PathMode() const {
  const PathFollower* f = follower.Get();
  return f && f->IsEnabled() && f->Path();
}

void ControllerCast::Init(LevelMaster& level) {
  ControllerCamera::Init(level);
  // This is the restart point for the free modes; in path mode Appear replaces it with the path's
  // start.
  startCastPosition = rayCastPosition;
  if (const CameraObject* camera = cam.Get()) camStartPos = camera->GetTransform().Position();
  autoMove = false;
}

bool ControllerCast::Appear() {
  if (!ControllerCamera::Appear()) return false;
  if (PathMode()) {
    // A path that starts at (1, 2, 5) gives the cast point (1, 2, 4.99).
    const Vec3 c = follower->Path()->First() - kTowardViewer * kForward;
    rayCastPosition = c;
    startCastPosition = c;
    // Measured from the camera's position at Init, not its present one, which the appear phase may
    // still have to glide back.
    if (cameraFollow) camPosOffset = camStartPos - c;
  }
  return true;
}

bool ControllerCast::HandleApear() {
  // The base's appear handling waits until the camera is back in place.
  if (!ReturnCamOnStartPos()) return false;
  return ControllerCamera::HandleApear();
}

bool ControllerCast::ReturnCamOnStartPos() {
  CameraObject* camera = cam.Get();
  if (!camera) return true;
  Transform& t = camera->GetTransform();
  // A frame of 0.02 s gives 0.1, so a tenth of the remaining gap closes. The clamp makes frames of
  // 0.2 s or longer land exactly on the start instead of overshooting it.
  const float k = Clamp01(GetScene().GetTime().deltaTime * kCamReturnRate);
  const Vec3 position = t.Position();
  const Vec3 next = position + (camStartPos - position) * k;
  t.SetPosition(next);
  return SqrMagnitude(next - camStartPos) < kCamAtStartSqrDistance;
}

bool ControllerCast::CheckFinish() {
  const PathFollower* f = follower.Get();
  // InputUp sets autoMove only in path mode, so in the free modes this test stays false unless a
  // derived step sets the flag.
  return autoMove && f && f->Percent() >= 1.0f;
}

bool ControllerCast::HandleProcess() {
  PathFollower* f = follower.Get();
  const bool pathMode = PathMode();
  // Keeps rays coming after the finger has lifted, when hasInput is already false.
  const bool completing = pathMode && autoMove && f->Percent() <= 1.0f;
  if (hasInput || completing) {
    Vec3 origin;
    if (pathMode) {
      // Completion advances the follower here because InputDown ignores the finger while it runs;
      // otherwise InputDown has already moved the cast point.
      if (autoMove) rayCastPosition = f->Move() - kTowardViewer * kForward;
      if (cameraFollow && f->Percent() <= 1.0f) {
        if (CameraObject* camera = cam.Get()) {
          camera->GetTransform().SetPosition(rayCastPosition + camPosOffset);
        }
      }
      origin = rayCastPosition;
    } else if (touchMove) {
      // With a lazySpeed of 1.5 and a frame of 0.02 s, the origin covers 3% of its distance to the
      // finger. The clamp keeps a long frame from carrying it past.
      const float k = Clamp01(lazySpeed * GetScene().GetTime().deltaTime);
      lazyTouch = lazyTouch + (rayCastPosition - lazyTouch) * k;
      origin = lazyTouch;
    } else {
      const CameraBrain* brain = CameraBrain::Default();
      const Vec3 view = brain ? brain->GetTransform().Position() : Vec3(0.0f);
      origin = view + rayCastPosition;
    }
    HandleRay(Ray(origin, kForward));
  }
  // Tested after the ray, so the frame in which the follower reaches the end still casts from
  // there.
  if (ControllerCamera::HandleProcess()) {
    autoMove = false;
    return true;
  }
  return false;
}

bool ControllerCast::HandleRay(const Ray& ray) {
  if (auto hit = GetScene().Service<Physics>().CastRay(ray, kMaxRayDistance, targetLayer)) {
    OnRayHit(ray, *hit);
    return true;
  }
  RayHit miss;
  miss.point = ray.origin;
  miss.normal = -ray.direction;
  OnRayMiss(ray, miss);
  return false;
}

bool ControllerCast::Restart() {
  if (!ControllerCamera::Restart()) return false;
  if (PathMode()) follower->Restart();
  autoMove = false;
  // lazyTouch needs no reset here: the first InputDown of a press in touch mode sets it to the
  // finger's point.
  rayCastPosition = startCastPosition;
  return true;
}

void ControllerCast::InputDown(const UIDrag& touch) {
  if (state != ControllerState::inProcess || autoMove) {
    // Clearing the flag makes a finger that is still down when input is accepted again count as a
    // new press, so it starts without a jump.
    hasInput = false;
    return;
  }
  const Vec2 position = touch.Position();
  if (PathMode()) {
    // The first call of a press only marks it; moving starts with the second.
    if (hasInput) rayCastPosition = follower->Move() - kTowardViewer * kForward;
  } else if (touchMove) {
    inputPositionUI = Vec3(position, 0.0f);
    const CameraBrain* brain = CameraBrain::Default();
    const Camera* camera = brain ? brain->Camera() : nullptr;
    if (camera) {
      const Vec3 w = camera->ScreenToWorldPoint(Vec3(position.x, position.y, nearTouch));
      rayCastPosition = w - nearTouch * kForward;
    }
    if (!hasInput) lazyTouch = rayCastPosition;
  } else {
    const Vec3 prev = inputPositionUI;
    inputPositionUI = Vec3(position, 0.0f);
    Vec3 d(0.0f);
    // The first call of a press has no earlier position to measure from: InputUp zeroed
    // inputPositionUI, and the difference would be the finger's whole screen position.
    if (hasInput) {
      const GameData* data = GameData::Default();
      const float s = (data ? data->inputScale : 1.0f) * inputScale;
      const Screen& screen = GetScene().GetScreen();
      // A move of 100 pixels on a screen 1000 wide, with s at 2, shifts the point by 0.2 units.
      // Width and height are divided separately, so crossing the full screen either way gives the
      // same shift.
      d = Vec3((position.x - prev.x) / static_cast<float>(screen.width) * s,
               (position.y - prev.y) / static_cast<float>(screen.height) * s, 0.0f);
    }
    const CameraBrain* brain = CameraBrain::Default();
    const Quat view = brain ? brain->GetTransform().Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Turns the shift from the screen's axes into the view's before adding it to the offset.
    rayCastPosition = rayCastPosition + view * d;
  }
  hasInput = true;
}

void ControllerCast::InputUp(const UIDrag&) {
  inputPositionUI = Vec3(0.0f);
  hasInput = false;
  // At the default 0.85, letting go at 0.9 of the path starts completion, while letting go at 0.8
  // leaves the follower waiting for another press.
  if (PathMode() && !autoMove && follower->IsNearFinish(minPercentToEndPath)) autoMove = true;
}

}  // namespace dabble
