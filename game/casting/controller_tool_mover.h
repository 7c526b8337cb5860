#pragma once
// ControllerToolMover: a cast step that owns a hand-held tool and moves it through the step's
// phases:
//   Appear      the tool jumps to its hide position relative to the view; in path mode the rest
//               position is where a ray from the path's first point along +Z meets targetLayer
//               (the point itself on a miss)
//   appear      the tool glides to its rest position; the phase ends in the first frame in
//               which the tool has arrived and the cast step's appear phase is over (its camera
//               return runs every frame meanwhile)
//   process     the first InputDown of a press selects the tool, lifting deselects it; every ray
//               goes to the tool's OnHit, and with moveToolToHit the tool glides to the hit held
//               toolHitOffset off the surface (to the ray origin on a miss, except in touch mode,
//               where a miss changes nothing)
//   Hide        the tool is deselected
//   hide        the tool glides to its hide position; only once it has arrived does the hide
//               delay count, so the step never finishes with its tool in sight
//   Restart     the tool's rotation returns to identity and the step appears again
// Rest and hide positions are recomputed from the view (CameraBrain::Default()'s object) every
// frame, so the tool follows a moving camera.
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "game/casting/controller_cast.h"
#include "game/casting/tool.h"

namespace dabble {

class ControllerToolMover : public ControllerCast {
 public:
  static constexpr float kFindSurfaceDistance = 100.0f;

  // Settings.
  Ref<dabble::Tool> tool;       // required
  Vec3 localViewToolPos{0.0f};  // free modes: rest position in the view's axes
  Vec3 localHideToolPos{0.0f};  // out of sight, in the view's axes
  bool moveToolToHit = false;
  float toolHitOffset = 0.1f;      // world units off the hit surface, along its normal
  float toolSpeedScale = 1;        // on the tool's rate while it follows hits
  float toolAppearSpeedScale = 1;  // on the tool's rate while it flies in and out

  void Reflect(Reflector& r) override;

  dabble::Tool* Tool() const { return tool.Get(); }
  // View position + view rotation applied to localHideToolPos.
  Vec3 ToolHidePos() const;
  // Path mode: pathViewToolPos; otherwise view position + view rotation applied to
  // localViewToolPos.
  Vec3 ToolViewPos() const;

  void Init(LevelMaster& level) override;
  bool Appear() override;
  bool Hide() override;
  bool Restart() override;
  void InputDown(const UIDrag& touch) override;
  void InputUp(const UIDrag& touch) override;

 protected:
  ControllerToolMover() = default;

  bool HandleApear() override;
  bool HandleHide() override;
  void OnRayHit(const Ray& ray, const RayHit& hit) override;
  void OnRayMiss(const Ray& ray, const RayHit& hit) override;

  Vec3 pathViewToolPos{0.0f};  // path mode: the rest position found in Appear

 private:
  // Position and rotation of the view; the origin and identity without a camera brain.
  void View(Vec3& position, Quat& rotation) const;
};

}  // namespace dabble
