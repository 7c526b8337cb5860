#pragma once
// Interpolation and capped moves. The order of operations is part of the contract:
// Lerp is a + (b - a) * t; a capped move reaches its target when within the step.
#include <cmath>

#include "engine/math/vec.h"

namespace dabble {

// a + (b - a) * t, t unclamped.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// a + (b - a) * clamp(t, 0, 1).
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Moves current toward target by at most maxDelta; reaches target when |target - current| <=
// maxDelta. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  if (std::fabs(d) <= maxDelta) return target;
  return current + (d > 0.0f ? maxDelta : -maxDelta);
}

// d := target - current. The target when |d|^2 is 0, or maxDelta >= 0 and |d|^2 <= maxDelta^2;
// otherwise current + d / |d| * maxDelta.
template <class V>
inline V MoveTowardsVector(V current, V target, float maxDelta) {
  const V d = target - current;
  const float sq = SqrMagnitude(d);
  if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sq) * maxDelta;
}
inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
  return MoveTowardsVector(current, target, maxDelta);
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  return MoveTowardsVector(current, target, maxDelta);
}

}  // namespace dabble
