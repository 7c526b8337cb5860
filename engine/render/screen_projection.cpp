/*
 * Keeps its own copies of both matrices and the screen size as floats, ready for the per-point
 * arithmetic.
 */
#include "engine/render/screen_projection.h"

namespace dabble {

ScreenProjection::ScreenProjection(const glm::mat4& view, const glm::mat4& projection, int width,
                                   int height)
    : view_(view),
      projection_(projection),
      width_(static_cast<float>(width)),
      height_(static_cast<float>(height)) {}

}  // namespace dabble
