#pragma once
// ControllerCast: the step kind that turns a finger on the screen into one physics ray per
// frame, cast from the cast point along the world's +Z (levels look along +Z at the character)
// up to 100 units against `targetLayer`. Derived steps take each result through OnRayHit or
// OnRayMiss.
//
// Three modes:
//   path mode   the follower is enabled (it has a path): each held frame requests one advance of
//               the follower, and the ray starts at the follower's point, 0.01 toward the viewer.
//               Lifting the finger with the fraction strictly between minPercentToEndPath and 1
//               starts automatic completion: no input, one move and one ray per frame, until the
//               fraction reaches 1 and the step hides. With cameraFollow the step's virtual
//               camera keeps its offset to the cast point while rays are cast on the path.
//   touch mode  no path, touchMove: the ray starts under the finger (converted at nearTouch in
//               front of the camera and pulled back by nearTouch along -Z), through a lag of
//               lazySpeed per second; the first call of a press jumps to the finger.
//   drag mode   no path, no touchMove: the cast point is an offset from the view's position that
//               the finger's movement (a fraction of the screen, scaled by GameData.inputScale x
//               inputScale) shifts in the view's orientation, like a trackpad.
// In the free modes only the finish flag ends the step.
//
// Input arrives as the step machine's contract has it: InputDown on the press and again late in
// every held frame, InputUp on the release; the step acts on it in its next Execute. Every
// appear phase first glides the step's virtual camera back to where it stood when the step was
// bound to its level.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/math/ray.h"
#include "engine/math/vec.h"
#include "engine/physics/ray_hit.h"
#include "game/casting/path_follower.h"
#include "game/steps/controller_camera.h"

namespace dabble {

class ControllerCast : public ControllerCamera {
 public:
  static constexpr float kMaxRayDistance = 100.0f;
  static constexpr float kTowardViewer = 0.01f;  // path mode: cast point before the path

  // Settings.
  Vec3 rayCastPosition{0.0f};  // ray origin (path, touch); offset from the view (drag)
  uint32_t targetLayer = 0;    // layer mask the ray can hit
  bool touchMove = false;
  float nearTouch = 0.3f;      // world units
  float lazySpeed = 1.5f;      // per second
  Ref<PathFollower> follower;  // required; enabled only when it has a path
  bool cameraFollow = false;
  float minPercentToEndPath = 0.85f;
  float inputScale = 1;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  bool TouchMove() const { return touchMove; }
  // Whether Progress() can reach 1 in this step as it is set up. The in-level panel hides the
  // buttons of a step with autoFinish only when it can, or the player would have no way on.
  virtual bool ProgressCanReachFull() const { return true; }
  // Path mode: the follower is enabled and has its path.
  bool PathMode() const;
  bool AutoMove() const { return autoMove; }

  void Init(LevelMaster& level) override;
  bool Appear() override;
  bool Restart() override;
  void InputDown(const UIDrag& touch) override;
  void InputUp(const UIDrag& touch) override;

 protected:
  ControllerCast() = default;

  // A cast step finishes only when automatic completion has taken the follower to the end
  // (never on its progress value).
  bool CheckFinish() override;
  bool HandleApear() override;
  // One ray while a finger is held or completion runs, then the base finish test.
  bool HandleProcess() override;

  // Called only from HandleRay, with the ray and the nearest hit.
  virtual void OnRayHit(const Ray& ray, const RayHit& hit) = 0;
  // Called only from HandleRay; `hit` is zero but for point (the ray's origin) and normal (the
  // reverse of the ray's direction); triangleIndex is -1, no triangle.
  virtual void OnRayMiss(const Ray& ray, const RayHit& hit) = 0;

  // Moves the step's virtual camera toward camStartPos by 5 x frame time (clamped to 1); true
  // once it is within 0.001 units (true at once without a camera).
  bool ReturnCamOnStartPos();
  // Casts `ray`; OnRayHit and true on a hit, OnRayMiss and false otherwise.
  bool HandleRay(const Ray& ray);

  Vec3 startCastPosition{0.0f};  // rayCastPosition after a restart
  Vec3 lazyTouch{0.0f};          // touch mode: the lagging ray origin
  Vec3 camPosOffset{0.0f};       // virtual camera minus cast point, fixed in Appear
  Vec3 camStartPos{0.0f};        // the virtual camera's position at Init
  bool autoMove = false;         // automatic completion is running
};

}  // namespace dabble
