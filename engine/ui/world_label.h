#pragma once
// WorldLabel: rich text drawn in world space in its object's XY plane (facing -Z, like sprites),
// inside a rectangle of `size` world units centred on the object. Same markup and colour rules
// as Label; font size is in world units. Drawn with the sprites, by sortingOrder then far to near.
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_layout_cache.h"

namespace dabble {

class FontAtlas;
struct SpriteSheet;

class WorldLabel : public Renderer {
 public:
  std::string text;
  std::shared_ptr<FontAtlas> font;
  float fontSize = 0.5f;
  RgbaF color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wordWrap = true;
  Vec2 size{4.0f, 1.0f};
  std::shared_ptr<SpriteSheet> spriteSheet;
  int sortingOrder = 0;

  void Reflect(Reflector& r) override;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  float GetAlpha() const { return color.a; }
  void SetAlpha(float value) { color.a = value; }

  // The layout in the object's local space.
  const TextLayout& Layout();

 protected:
  void Collect(RenderFrame& frame, CameraPass& pass, const Camera& camera) override;

 private:
  TextLayoutCache cache_;
};

}  // namespace dabble
