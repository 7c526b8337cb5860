#pragma once
// The engine's vector and rotation values, and the few component-order-exact helpers on them.
// World space is left-handed: +X right, +Y up, +Z forward.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dabble {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec2i = glm::ivec2;
using Quat = glm::quat;

// x*x + y*y (+ z*z), summed left to right.
inline float SqrMagnitude(Vec2 v) { return v.x * v.x + v.y * v.y; }
inline float SqrMagnitude(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

}  // namespace dabble
