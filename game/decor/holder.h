#pragma once
// Holder: the targets a step's ray can affect on the character, with how complete they are.
// A step sets the holder up when it appears, hands it every ray hit, and clears it again.
#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/physics/ray_hit.h"

namespace dabble {

class Holder : public Component {
 public:
  // How complete the targets are, 0..1.
  virtual float Percent() const = 0;
  virtual void Init() = 0;
  virtual void Clear() = 0;
  // Affects what lies within `radius` of the hit; true when something was affected.
  virtual bool Affect(const RayHit& hit, float radius) = 0;
  // Ends the work on every target at once (the step is over).
  virtual void AffectAll() = 0;
  // True when `point` lies within `radius` of `target`, the boundary included.
  virtual bool CanAffect(Vec3 target, Vec3 point, float radius) const;

 protected:
  Holder() = default;
};

}  // namespace dabble
