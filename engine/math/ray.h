#pragma once
// Ray: an origin and a normalised direction, in world space.
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/vec.h"

namespace dabble {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f};

  Ray() = default;
  // Normalises `direction`; a zero or non-finite one is kept as given, and a cast along it
  // hits nothing.
  Ray(const Vec3& origin_, const Vec3& direction_) : origin(origin_), direction(direction_) {
    const float length = glm::length(direction_);
    if (length > 0.0f && std::isfinite(length)) direction = direction_ / length;
  }

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace dabble
