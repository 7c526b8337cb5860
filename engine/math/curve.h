#pragma once
// A curve of keyframes (time, value, in and out tangents) evaluated by cubic Hermite
// interpolation between neighbouring keys and held at the first/last value outside them.
// Curves are shared assets (std::shared_ptr<const Curve>).
#include <vector>

namespace dabble {

// One key of a Curve (named apart from the animator's per-channel keyframes).
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at this key (value per unit time)
  float outTangent = 0.0f;  // slope leaving this key
};

class Curve {
 public:
  Curve() = default;
  // Keys are sorted by time (stable, so equal times keep their given order).
  explicit Curve(std::vector<CurveKey> keys);

  // A straight line from (t0, v0) to (t1, v1); tangents are its slope.
  static Curve Linear(float t0, float v0, float t1, float v1);

  const std::vector<CurveKey>& Keys() const { return keys_; }

  // No keys: 0. At or before the first key (or NaN): its value; at or after the last: its value.
  // Between keys k0, k1 with dt = k1.time - k0.time and s = (t - k0.time) / dt:
  //   h00*v0 + h10*dt*k0.outTangent + h01*v1 + h11*dt*k1.inTangent (Hermite basis of s).
  // An infinite tangent on either side holds k0's value (a step).
  float Evaluate(float t) const;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace dabble
