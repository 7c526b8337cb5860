#pragma once
// Ray: an origin and a unit direction in world space.
#include <glm/vec3.hpp>

namespace dabble {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace dabble
