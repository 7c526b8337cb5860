#pragma once
// Seeded random source. The same seed gives the same sequence on every machine (no library
// distributions are involved).
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace dabble {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  // Uniform integer in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  float Value();
  glm::vec3 InsideUnitSphere();
  glm::vec2 InsideUnitCircle();
  uint64_t NextU64();

 private:
  uint64_t state_[2] = {};
};

}  // namespace dabble
