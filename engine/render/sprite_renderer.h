#pragma once
// SpriteRenderer: draws a sprite as a world-space quad in the object's XY plane (facing -Z,
// toward a camera looking along +Z), tinted by `color`, after the opaque scene, ordered by
// sortingOrder then far to near. With a mask interaction it shows only inside or only outside
// the shapes of the sprite masks the same camera draws.
#include <memory>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace dabble {

enum class SpriteMaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  RgbaF color{1, 1, 1, 1};
  int sortingOrder = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  bool flipX = false;
  bool flipY = false;

  void Reflect(Reflector& r) override;

 protected:
  // Without a material it draws with the world's default sprite material.
  void Collect(RenderFrame& frame, CameraPass& pass, const Camera& camera) override;
};

}  // namespace dabble
