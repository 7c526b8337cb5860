/*
 * Interpolates between keys with cubic Hermite segments and holds the end values outside their
 * range. Evaluate depends on the constructor's sort for its end checks and binary search.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

namespace dabble {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order; past that time, the last of them starts
  // the segment.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  const CurveKey& first = keys_.front();
  const CurveKey& last = keys_.back();
  // Written as a negation so that a NaN time also returns the first value.
  if (!(t > first.time)) return first.value;
  if (t >= last.time) return last.value;
  // First key strictly after t; first.time < t < last.time, so both neighbours exist.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const CurveKey& k) { return v < k.time; });
  const CurveKey& k1 = *next;
  const CurveKey& k0 = *(next - 1);
  // An infinite tangent makes the segment a step that holds k0 until k1.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = 3.0f * s2 - 2.0f * s3;
  const float h11 = s3 - s2;
  // Tangents are per unit of time, so dt scales them to the segment. Halfway, the values weigh 0.5
  // each and the tangents 0.125 and -0.125.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace dabble
