#pragma once
// Sprite: a rectangle of a texture drawn as a quad (an asset, held through std::shared_ptr).
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/rect_int.h"
#include "engine/render/texture_2d.h"

namespace dabble {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  RectInt rect;                 // pixels of the texture that the sprite shows
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 within rect; (0, 0) is its bottom-left corner
  float pixelsPerUnit = 100.0f;

  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                        glm::vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  // Size in world units (rect / pixelsPerUnit).
  glm::vec2 WorldSize() const;
  // Bottom-left corner relative to the pivot, world units.
  glm::vec2 WorldMin() const;
  // Texture coordinates of rect: (u0, v0, u1, v1).
  glm::vec4 UvRect() const;
};

}  // namespace dabble
