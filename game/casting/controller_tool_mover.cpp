/*
 * Ties a tool to the cast step's phases by running tool work around the matching ControllerCast
 * calls. Appear places the tool and, in path mode, stores the rest point that HandleApear later
 * reads through ToolViewPos, so Appear must come first. HandleApear and HandleHide hold the base
 * phase back until MoveLerp reports arrival. A tool reference that resolves to nothing is skipped,
 * and the phases then run without waiting for a glide.
 */
#include "game/casting/controller_tool_mover.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics.h"
#include "game/base/camera_brain.h"
#include "game/base/field_ranges.h"

namespace dabble {

void ControllerToolMover::Reflect(Reflector& r) {
  ControllerCast::Reflect(r);
  r.Field("tool", tool, FieldFlags::Required);
  r.Field("localViewToolPos", localViewToolPos, kLocalPositionRange);
  r.Field("localHideToolPos", localHideToolPos, kLocalPositionRange);
  r.Field("moveToolToHit", moveToolToHit);
  r.Field("toolHitOffset", toolHitOffset, kLocalPositionRange);
  r.Field("toolSpeedScale", toolSpeedScale, kScaleRange);
  r.Field("toolAppearSpeedScale", toolAppearSpeedScale, kScaleRange);
}

void ControllerToolMover::View(Vec3& position, Quat& rotation) const {
  if (const CameraBrain* brain = CameraBrain::Default()) {
    const Transform& view = brain->GetTransform();
    position = view.Position();
    rotation = view.Rotation();
  } else {
    position = Vec3(0.0f);
    rotation = IdentityRotation();
  }
}

// The offset is turned before it is added, so it keeps its place in the view as the camera turns.
// A view at (0, 1, 0) with identity rotation and an offset of (0, -2, 1) gives (0, -1, 1).
Vec3 ControllerToolMover::ToolHidePos() const {
  Vec3 position;
  Quat rotation;
  View(position, rotation);
  return position + Rotate(rotation, localHideToolPos);
}

Vec3 ControllerToolMover::ToolViewPos() const {
  // Path mode returns the stored world point, so this rest position does not move with the camera.
  if (PathMode()) return pathViewToolPos;
  Vec3 position;
  Quat rotation;
  View(position, rotation);
  return position + Rotate(rotation, localViewToolPos);
}

void ControllerToolMover::Init(LevelMaster& level) { ControllerCast::Init(level); }

bool ControllerToolMover::Appear() {
  if (!ControllerCast::Appear()) return false;
  dabble::Tool* t = tool.Get();
  // Set directly, not glided, so the entry starts from the hide position wherever the tool was
  // left.
  if (t) t->GetTransform().SetPosition(ToolHidePos());
  if (PathMode()) {
    // From the path point itself, not the cast point before it.
    pathViewToolPos = follower->Path()->First();
    const Ray ray(pathViewToolPos, Vec3(0.0f, 0.0f, 1.0f));
    if (auto hit = GetScene().Service<Physics>().CastRay(ray, kFindSurfaceDistance, targetLayer)) {
      pathViewToolPos = hit->point;
    }
  }
  return true;
}

bool ControllerToolMover::HandleApear() {
  dabble::Tool* t = tool.Get();
  // MoveLerp covers only a fraction of the gap per call, so arrival means a squared distance below
  // 0.00001, about 0.003 units. A null tool counts as arrived.
  const bool arrived = t ? t->MoveLerp(ToolViewPos(), toolAppearSpeedScale) : true;
  // The cast step's appear phase ends the phase as soon as its own conditions hold, so it runs
  // only once the tool is in place; until then only its camera return goes on every frame.
  if (!arrived) {
    ReturnCamOnStartPos();
    return false;
  }
  return ControllerCast::HandleApear();
}

bool ControllerToolMover::Hide() {
  const bool hidden = ControllerCast::Hide();
  // The tool is let go only when the base accepts the hide; a refused one leaves it selected.
  if (hidden) {
    if (dabble::Tool* t = tool.Get()) t->Deselect();
  }
  return hidden;
}

bool ControllerToolMover::HandleHide() {
  dabble::Tool* t = tool.Get();
  if (t && !t->MoveLerp(ToolHidePos(), toolAppearSpeedScale)) return false;
  return ControllerCast::HandleHide();
}

bool ControllerToolMover::Restart() {
  if (!ControllerCast::Restart()) return false;
  if (dabble::Tool* t = tool.Get()) t->GetTransform().SetRotation(IdentityRotation());
  return true;
}

void ControllerToolMover::InputDown(const UIDrag& touch) {
  // Tested before the base call, while hasInput still describes the time before this touch, so a
  // further press during a held one does not select again.
  if (!hasInput && state == ControllerState::inProcess) {
    if (dabble::Tool* t = tool.Get()) t->Select();
  }
  ControllerCast::InputDown(touch);
}

void ControllerToolMover::InputUp(const UIDrag& touch) {
  if (hasInput) {
    if (dabble::Tool* t = tool.Get()) t->Deselect();
  }
  ControllerCast::InputUp(touch);
}

void ControllerToolMover::OnRayHit(const Ray& ray, const RayHit& hit) {
  dabble::Tool* t = tool.Get();
  if (!t) return;
  t->OnHit(ray, hit);
  // One glide step per hit. A hit at (0, 0, 5) with normal (0, 0, -1) and offset 0.1 gives the
  // goal (0, 0, 4.9).
  if (moveToolToHit) t->MoveLerp(hit.point + hit.normal * toolHitOffset, toolSpeedScale);
}

void ControllerToolMover::OnRayMiss(const Ray& ray, const RayHit& hit) {
  if (touchMove && !PathMode()) return;
  dabble::Tool* t = tool.Get();
  if (!t) return;
  t->OnHit(ray, hit);
  if (moveToolToHit) t->MoveLerp(ray.origin, toolSpeedScale);
}

}  // namespace dabble
