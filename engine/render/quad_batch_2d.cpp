/*
 * Collects screen quads into one vertex list and groups neighbours with equal texture and clip
 * into commands. Both AddQuad forms end in CommandFor, which continues the last command or opens a
 * new one.
 */
#include "engine/render/quad_batch_2d.h"

namespace dabble {

void QuadBatch2D::Clear() {
  vertices_.clear();
  commands_.clear();
  clip_.reset();
}

QuadCommand2D& QuadBatch2D::CommandFor(const std::shared_ptr<Texture2D>& texture) {
  // Only the last command is compared, which preserves draw order: textures A, B, A give three
  // commands.
  if (commands_.empty() || commands_.back().texture != texture || commands_.back().clip != clip_) {
    QuadCommand2D command;
    command.texture = texture;
    command.clip = clip_;
    // Correct only while the new quad's vertices have not been added yet.
    command.firstQuad = static_cast<uint32_t>(QuadCount());
    commands_.push_back(std::move(command));
  }
  return commands_.back();
}

void QuadBatch2D::AddQuad(const std::shared_ptr<Texture2D>& texture, glm::vec2 min, glm::vec2 max,
                          glm::vec4 uv, RgbaF color) {
  AddQuad(texture, {glm::vec2{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}},
          {glm::vec2{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}},
          {color, color, color, color});
}

void QuadBatch2D::AddQuad(const std::shared_ptr<Texture2D>& texture,
                          const std::array<glm::vec2, 4>& corners,
                          const std::array<glm::vec2, 4>& uvs, const std::array<RgbaF, 4>& colors) {
  QuadCommand2D& command = CommandFor(texture);
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], colors[i]});
  ++command.quadCount;
}

}  // namespace dabble
