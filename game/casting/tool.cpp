/*
 * Keeps the tool's in-use flag, raises its events and moves or turns its own transform. Apart from
 * SetRotation, a motion does one frame's share per call, so callers repeat it each frame; the
 * rates come from Tuning.
 */
#include "game/casting/tool.h"

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/math/move.h"
#include "engine/math/rotation.h"
#include "game/casting/tool_color.h"
#include "game/base/game_data.h"

namespace dabble {

void Tool::Reflect(Reflector& r) {
  r.Field("origin", origin, FieldFlags::Required);
  r.Field("color", color);
}

Vec3 Tool::Center() const {
  const Transform* point = origin.Get();
  return point ? point->Position() : GetTransform().Position();
}

void Tool::Select() {
  if (isActive) return;
  // Set before the event, so listeners already read the new state.
  isActive = true;
  OnSelect.Raise();
}

void Tool::Deselect() {
  if (!isActive) return;
  isActive = false;
  OnDeselect.Raise();
}

void Tool::Execute() { OnAction.Raise(); }

bool Tool::MoveLerp(Vec3 to, float scale) {
  Transform& transform = GetTransform();
  // The clamp prevents overshoot on a long frame: a rate of 10 over 0.2 s gives 2, cut to 1, which
  // lands on the target.
  const float k = Clamp01(Tuning().toolLerpSpeed * scale * FrameTime());
  const Vec3 position = transform.Position();
  const Vec3 moved = position + (to - position) * k;
  transform.SetPosition(moved);
  // Measured after the move; the squared limit amounts to about 0.003 units.
  return SqrMagnitude(to - moved) < kArrivalSqrDistance;
}

Vec3 Tool::MoveToward(Vec3 target, float scale) {
  Transform& transform = GetTransform();
  const float step = Tuning().toolMoveSpeed * scale * FrameTime();
  const Vec3 moved = MoveTowards(transform.Position(), target, step);
  transform.SetPosition(moved);
  return moved;
}

void Tool::LookRotation(Vec3 direction) {
  TurnToward(direction, Tuning().toolRotateSpeed * FrameTime());
}

void Tool::SetRotation(Vec3 direction) {
  // The qualifier is needed because the member LookRotation hides the free function.
  GetTransform().SetRotation(dabble::LookRotation(direction, Vec3(0.0f, 1.0f, 0.0f)));
}

void Tool::TurnToward(Vec3 direction, float maxDegrees) {
  Transform& transform = GetTransform();
  const Quat target = dabble::LookRotation(direction, Vec3(0.0f, 1.0f, 0.0f));
  transform.SetRotation(RotateTowards(transform.Rotation(), target, maxDegrees));
}

float Tool::FrameTime() const { return GetScene().GetTime().deltaTime; }

const GameData& Tool::Tuning() {
  if (const GameData* data = GameData::Default()) return *data;
  DABBLE_ASSERT(false, "Tool: no GameData registered");
  // Static, so the returned reference stays valid after the call.
  static const GameData fresh;
  return fresh;
}

}  // namespace dabble
