/*
 * Converts a sprite's pixel rectangle into the world-space and texture-space corners that a quad
 * needs.
 */
#include "engine/render/sprite.h"

namespace dabble {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, glm::vec2 pivot,
                                       float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  // Bounds must be read before the move below empties the pointer.
  if (texture) sprite->rect = texture->Bounds();
  sprite->texture = std::move(texture);
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

glm::vec2 Sprite::WorldSize() const {
  return glm::vec2(static_cast<float>(rect.width), static_cast<float>(rect.height)) / pixelsPerUnit;
}

// A 200 x 100 rect at 100 pixels per unit with pivot (0.5, 0) starts at (-1, 0).
glm::vec2 Sprite::WorldMin() const { return -pivot * WorldSize(); }

glm::vec4 Sprite::UvRect() const {
  if (!texture) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->Width());
  const float h = static_cast<float>(texture->Height());
  return {rect.x / w, rect.y / h, rect.XMax() / w, rect.YMax() / h};
}

}  // namespace dabble
