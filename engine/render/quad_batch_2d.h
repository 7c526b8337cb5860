#pragma once
// QuadBatch2D: textured, coloured quads in screen pixels (origin bottom-left, y up), drawn after
// every camera's 3D scene, in the order they were added, alpha blended, without depth test.
// This is the path of the UI toolkit: a UI canvas fills a batch each frame (see
// RenderWorld::AddOverlay) and the device draws consecutive quads that share a texture and a
// clip rectangle in one draw call.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/math/color.h"
#include "engine/render/rect_int.h"
#include "engine/render/texture_2d.h"

namespace dabble {

struct QuadVertex2D {
  glm::vec2 position;  // screen pixels
  glm::vec2 uv;
  RgbaF color;  // multiplies the texture (premultiplied alpha is not used)
};

// A run of quads with one texture and one clip rectangle.
struct QuadCommand2D {
  std::shared_ptr<Texture2D> texture;  // empty: plain white
  std::optional<RectInt> clip;         // screen pixels; none: the whole screen
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

class QuadBatch2D {
 public:
  void Clear();
  // Quads added from now on are clipped to `rect` (screen pixels) until ClearClip().
  void SetClip(const RectInt& rect) { clip_ = rect; }
  void ClearClip() { clip_.reset(); }

  // An axis-aligned quad from `min` to `max` with texture coordinates uv = (u0, v0, u1, v1).
  void AddQuad(const std::shared_ptr<Texture2D>& texture, glm::vec2 min, glm::vec2 max,
               glm::vec4 uv, RgbaF color);
  // Any quad: corners and their uvs in the order bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const std::shared_ptr<Texture2D>& texture, const std::array<glm::vec2, 4>& corners,
               const std::array<glm::vec2, 4>& uvs, const std::array<RgbaF, 4>& colors);

  // Four vertices per quad, in the corner order above.
  const std::vector<QuadVertex2D>& Vertices() const { return vertices_; }
  const std::vector<QuadCommand2D>& Commands() const { return commands_; }
  size_t QuadCount() const { return vertices_.size() / 4; }

 private:
  QuadCommand2D& CommandFor(const std::shared_ptr<Texture2D>& texture);

  std::vector<QuadVertex2D> vertices_;
  std::vector<QuadCommand2D> commands_;
  std::optional<RectInt> clip_;
};

}  // namespace dabble
