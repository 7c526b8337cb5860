#pragma once
// TextAnchor: where content sits inside a rectangle (labels, layout groups).
#include <cstdint>

#include <glm/vec2.hpp>

namespace dabble {

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// (0, 0) for the lower left, (1, 1) for the upper right, 0.5 for centred.
inline glm::vec2 AnchorFraction(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  const float x = static_cast<float>(i % 3) * 0.5f;
  const float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
  return {x, y};
}

}  // namespace dabble
