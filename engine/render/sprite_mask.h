#pragma once
// SpriteMask: a mask shape for sprites, the texels of `sprite` whose alpha exceeds alphaCutoff,
// placed like a sprite. It draws no colour; it marks the stencil for sprites whose mask
// interaction is inside or outside. Masks apply to every sprite of the camera that draws them.
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace dabble {

class SpriteMask : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  float alphaCutoff = 0.2f;

  void Reflect(Reflector& r) override;

 protected:
  void Collect(RenderFrame& frame, CameraPass& pass, const Camera& camera) override;
};

}  // namespace dabble
