#pragma once
// Tool: the hand-held model a drawing step moves over the character (a brush, a sponge, ...).
// It keeps whether it is in use, raises the events its behaviour parts listen to, and offers
// the motions the steps drive it with. How it turns toward its work on a ray is up to its kind.
//
// Motions read the scene's frame time and the tuning asset (GameData::Default()):
//   MoveLerp     position += (to - position) * clamp(toolLerpSpeed * scale * dt, 0, 1);
//                true once the squared distance left is below kArrivalSqrDistance
//   MoveToward   position moves toward the target by at most toolMoveSpeed * scale * dt
//   LookRotation turns toward the look rotation of a direction (world up) by at most
//                toolRotateSpeed * dt degrees (RotateTowards' rule)
//   SetRotation  takes that look rotation at once
// Positions and rotations are world space.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/ray.h"
#include "engine/math/vec.h"

namespace dabble {

class GameData;
class ToolColor;
struct RayHit;

class Tool : public Component {
 public:
  static constexpr float kArrivalSqrDistance = 0.00001f;

  // Settings.
  Ref<Transform> origin;  // the working point, e.g. the tip of the brush
  Ref<ToolColor> color;   // the part that shows the brush colour

  Event<> OnSelect;
  Event<> OnDeselect;
  Event<> OnAction;

  void Reflect(Reflector& r) override;

  bool IsActive() const { return isActive; }
  // World position of `origin` (the tool's own position when it has none).
  Vec3 Center() const;
  ToolColor* Color() const { return color.Get(); }

  // Raise OnSelect / OnDeselect only on a change of `isActive`.
  virtual void Select();
  virtual void Deselect();
  // The tool did its work once: raises OnAction.
  virtual void Execute();
  // The tool's reaction to a step's ray, hit or miss.
  virtual void OnHit(const Ray& ray, const RayHit& hit) = 0;

  bool MoveLerp(Vec3 to, float scale);
  Vec3 MoveToward(Vec3 target, float scale);
  void LookRotation(Vec3 direction);
  void SetRotation(Vec3 direction);

 protected:
  Tool() = default;

  // Turns toward the look rotation of `direction` (world up) by at most maxDegrees.
  void TurnToward(Vec3 direction, float maxDegrees);
  float FrameTime() const;
  // The registered tuning asset; a fresh one's values before any is registered.
  static const GameData& Tuning();

  bool isActive = false;
};

}  // namespace dabble
