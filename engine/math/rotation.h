#pragma once
// Rotations in the left-handed world frame (+X right, +Y up, +Z forward). Angles are degrees.
// A positive angle about +Y turns +Z toward +X; about +X turns +Z toward -Y; about +Z turns +X
// toward +Y. Rotating a vector is glm's q * v, which follows these rules as is.
#include "engine/math/vec.h"

namespace dabble {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Quat IdentityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// The rotation applied to v (q * v).
inline Vec3 Rotate(const Quat& q, Vec3 v) { return q * v; }

// Four-component dot product, summed x, y, z, w left to right.
inline float Dot(const Quat& a, const Quat& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Rotation of `degrees` about `axis` (normalised here); a zero axis gives identity.
Quat AngleAxis(float degrees, Vec3 axis);

// Euler angles in degrees, applied about Z, then X, then Y (q = qy * qx * qz).
Quat Euler(float x, float y, float z);
inline Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// Shortest-arc rotation taking direction `from` to direction `to`. Opposite directions turn 180
// degrees about an axis perpendicular to `from` (about +Y for from = +Z). Zero input gives
// identity.
Quat FromToRotation(Vec3 from, Vec3 to);

// Rotation whose +Z is `forward` and whose +Y lies in the plane of `forward` and `up`.
// A zero forward gives identity; an up parallel to forward (or zero) falls back to
// FromToRotation(+Z, forward), so the forward axis is still honoured.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

// Spherical interpolation along the shorter arc, t not clamped (t = 2 goes twice as far).
// Nearly equal rotations (|dot| > 0.9995) use a normalised linear blend instead.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);

// Angle between two rotations in degrees, 0..180: mathematically 2 * acos(min(|Dot(a, b)|, 1)),
// computed as 2 * atan2(|xyz|, |w|) of conj(a) * b so that equal rotations give exactly 0.
float Angle(const Quat& a, const Quat& b);

// Turn from `from` toward `to` by at most maxDegrees: c := min(|Dot|, 1); if c > 0.999999 or
// the angle a := 2 * acos(c) in degrees is 0 the result is `to`; otherwise
// SlerpUnclamped(from, to, min(1, maxDegrees / a)).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

}  // namespace dabble
