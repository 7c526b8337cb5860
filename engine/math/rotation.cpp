#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dabble {

Quat AngleAxis(float degrees, Vec3 axis) {
  const float sq = SqrMagnitude(axis);
  if (sq == 0.0f) return IdentityRotation();
  const Vec3 n = axis / std::sqrt(sq);
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return Quat(std::cos(half), n.x * s, n.y * s, n.z * s);
}

Quat Euler(float x, float y, float z) {
  const Quat qx = AngleAxis(x, Vec3(1.0f, 0.0f, 0.0f));
  const Quat qy = AngleAxis(y, Vec3(0.0f, 1.0f, 0.0f));
  const Quat qz = AngleAxis(z, Vec3(0.0f, 0.0f, 1.0f));
  return qy * qx * qz;
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const float sf = SqrMagnitude(from);
  const float st = SqrMagnitude(to);
  if (sf == 0.0f || st == 0.0f) return IdentityRotation();
  const Vec3 f = from / std::sqrt(sf);
  const Vec3 t = to / std::sqrt(st);
  const float c = glm::dot(f, t);
  if (c >= 1.0f - 1e-6f) return IdentityRotation();
  if (c <= -1.0f + 1e-6f) {
    // Half turn about any axis perpendicular to `from`.
    Vec3 axis = glm::cross(f, Vec3(1.0f, 0.0f, 0.0f));
    if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(f, Vec3(0.0f, 1.0f, 0.0f));
    axis = glm::normalize(axis);
    // The axis from cross(+Z, +X) is +Y, so from = +Z flips about +Y.
    return Quat(0.0f, axis.x, axis.y, axis.z);
  }
  // Half-angle form: (1 + c, from x to), normalised.
  const Vec3 x = glm::cross(f, t);
  return glm::normalize(Quat(1.0f + c, x.x, x.y, x.z));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const float sf = SqrMagnitude(forward);
  if (sf == 0.0f) return IdentityRotation();
  const Vec3 f = forward / std::sqrt(sf);
  Vec3 r = glm::cross(up, f);
  const float sr = SqrMagnitude(r);
  if (sr <= 1e-10f * SqrMagnitude(up)) return FromToRotation(Vec3(0.0f, 0.0f, 1.0f), f);
  r = r / std::sqrt(sr);
  const Vec3 u = glm::cross(f, r);
  // Columns are the images of +X, +Y and +Z.
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  float c = Dot(a, b);
  Quat e = b;
  if (c < 0.0f) {
    e = -b;
    c = -c;
  }
  if (c > 0.9995f) {
    const Quat l(a.w + (e.w - a.w) * t, a.x + (e.x - a.x) * t, a.y + (e.y - a.y) * t,
                 a.z + (e.z - a.z) * t);
    return glm::normalize(l);
  }
  const float theta = std::acos(c);
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return Quat(a.w * wa + e.w * wb, a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb);
}

float Angle(const Quat& a, const Quat& b) {
  // The relative rotation's half angle by atan2: exact 0 for equal (or opposite) quaternions,
  // where acos of a rounded dot product would report a fraction of a degree.
  const Quat d = glm::conjugate(a) * b;
  const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(v, std::fabs(d.w)) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float c = std::min(std::fabs(Dot(from, to)), 1.0f);
  if (c > 0.999999f) return to;
  const float a = 2.0f * std::acos(c) * kRadToDeg;
  if (a == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / a));
}

}  // namespace dabble
