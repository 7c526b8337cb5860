#pragma once
// HolderDecor: the authored spots of a decor step, in priority order. Init grows a hint on every
// spot; a ray hit within the radius of a free spot places a copy of the decoration there, turned
// to face along the hit surface's normal, and hides that spot's hint. Only the first free spot
// in `points` order that lies within reach receives it (not necessarily the nearest), and at
// most one per hit.
//
// Percent is the integer quotient placed / spots as a float: 0 until every spot is filled, then
// 1. Clear destroys every decoration and hint, drops the records and resets the count, so a
// following Init starts the spots over.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/decor/holder.h"

namespace dabble {

class HolderDecor : public Holder {
 public:
  static constexpr float kHintStartScale = 0.1f;
  static constexpr float kHintGrowDuration = 0.35f;  // seconds, the tween library's default ease

  // One spot: its transform, its hint copy and the decoration placed on it, if any.
  class DecorPoint {
   public:
    // Shrinks the hint to kHintStartScale and grows it back to 1.
    DecorPoint(Transform& point, SceneObject& hint);

    Transform* Point() const { return point.Get(); }
    bool HasDecor() const { return hasDecor; }
    SceneObject* Decor() const { return decor.Get(); }
    SceneObject* Hint() const { return hint.Get(); }

    void SetDecor(SceneObject& placed);
    void HideHint();
    // Destroys the decoration and the hint now.
    void Destroy();

   private:
    Ref<Transform> point;
    bool hasDecor = false;
    Ref<SceneObject> decor;
    Ref<SceneObject> hint;
  };

  // Settings.
  Ref<SceneObject> hintTemplate;       // required: shown on every free spot
  std::vector<Ref<Transform>> points;  // the spots, in priority order

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  void SetCollider(Collider* collider) { coll = collider; }
  void SetDecorTemplate(SceneObject* decoration) { decorTemplate = decoration; }
  // Every spot moves under `bone`, keeping its world placement. Without a bone the spots stay
  // where they are (under the level, so they go with it).
  void SetHeadBone(Transform* bone);

  const std::vector<DecorPoint>& Records() const { return decorPoints; }
  int DecorCount() const { return decorCount; }

  float Percent() const override;
  // Enables the collider and copies the hint onto every spot (keeping the template's local
  // placement under the spot).
  void Init() override;
  void Clear() override;
  bool Affect(const RayHit& hit, float radius) override;
  // Hides the hint of every spot; places nothing.
  void AffectAll() override;

 private:
  Ref<Collider> coll;              // the character's, given by the step
  Ref<SceneObject> decorTemplate;  // given by the step
  std::vector<DecorPoint> decorPoints;
  int decorCount = 0;
};

}  // namespace dabble
