#pragma once
// Helpers shared by the sprite-drawing components: a sprite's quad in world space.
#include <glm/mat4x4.hpp>

#include "engine/math/color.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite.h"

namespace dabble {

// Appends the four corners (bl, br, tr, tl) of `sprite` placed by `localToWorld`.
void AppendSpriteQuad(std::vector<QuadVertex>& quads, const Sprite& sprite,
                      const glm::mat4& localToWorld, RgbaF color, bool flipX, bool flipY);

}  // namespace dabble
