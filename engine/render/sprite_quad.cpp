/*
 * Places a sprite's local rectangle in the world and pairs each corner with its texture
 * coordinate.
 */
#include "engine/render/sprite_quad.h"

namespace dabble {

void AppendSpriteQuad(std::vector<QuadVertex>& quads, const Sprite& sprite,
                      const glm::mat4& localToWorld, RgbaF color, bool flipX, bool flipY) {
  const glm::vec2 min = sprite.WorldMin();
  const glm::vec2 max = min + sprite.WorldSize();
  const glm::vec4 uv = sprite.UvRect();
  const float sx = flipX ? -1.0f : 1.0f;
  const float sy = flipY ? -1.0f : 1.0f;
  const glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  for (int i = 0; i < 4; ++i) {
    // The pivot is the local origin, so negating a coordinate mirrors about the pivot: x from -1
    // to 3 becomes 1 to -3, while the uvs stay put.
    const glm::vec4 p = localToWorld * glm::vec4(corners[i].x * sx, corners[i].y * sy, 0.0f, 1.0f);
    quads.push_back({glm::vec3(p), uvs[i], color});
  }
}

}  // namespace dabble
