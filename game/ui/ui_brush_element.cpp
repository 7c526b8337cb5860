/*
 * Gives a brush button its look and hands its brush to a callback on a press. Setting a brush
 * either tints the authored sprite with the brush colour or swaps in a disc drawn pixel by pixel
 * from the pattern. The disc is kept and drawn again only when the pattern or the colour differs.
 */
#include "game/ui/ui_brush_element.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace dabble {
namespace {

constexpr int kPreviewPixels = 128;  // the swatch disc's own size

}  // namespace

void UIBrushElement::Reflect(Reflector& r) {
  UIButton::Reflect(r);
  r.Field("image", image, FieldFlags::Required);
}

void UIBrushElement::SetTool(std::shared_ptr<PaintTool> brush, OnSelect select) {
  Owner().SetActive(true);
  tool = std::move(brush);
  if (Image* swatch = image.Get(); swatch && tool) {
    // Saved once only: on a later call the image may hold a pattern disc, and saving that would
    // lose the authored sprite.
    if (!plainKept_) {
      plainSwatch_ = swatch->GetSprite();
      plainKept_ = true;
    }
    if (tool->Pattern()) {
      // Patterns are compared by pointer; holding the old one keeps its address from being reused
      // by another texture.
      if (!patternSwatch_ || swatchPattern_ != tool->Pattern() ||
          !(swatchColor_ == tool->Color())) {
        patternSwatch_ = PatternSwatch(*tool, kPreviewPixels);
        swatchPattern_ = tool->Pattern();
        swatchColor_ = tool->Color();
      }
      swatch->SetSprite(patternSwatch_);
      swatch->SetColor(RgbaF{1, 1, 1, 1});  // the colour is in the picture
    } else {
      const RgbaF c = ToRgbaF(tool->Color());
      swatch->SetSprite(plainSwatch_);
      swatch->SetColor(RgbaF{c.r, c.g, c.b, 1.0f});
    }
  }
  onSelect = std::move(select);
}

std::shared_ptr<Sprite> UIBrushElement::PatternSwatch(const PaintTool& brush, int size) {
  const Texture2D& pattern = *brush.Pattern();
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->name = "PatternSwatch";
  const RgbaF paint = ToRgbaF(brush.Color());
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    // With size 128 and a pattern 256 wide, x = 0 reads column 96 and x = 127 column 159, so each
    // of 64 columns is read twice.
    for (int x = 0; x < size; ++x) {
      // The middle quarter of the pattern: its repeats at a size the eye can tell apart.
      const int px = static_cast<int>((0.375f + 0.25f * (x + 0.5f) / size) * pattern.Width());
      const int py = static_cast<int>((0.375f + 0.25f * (y + 0.5f) / size) * pattern.Height());
      const RgbaF p = ToRgbaF(pattern.GetPixel(px, py));
      const float a = p.a;
      // Moves from white towards paint times pattern by the pattern's alpha: paint 0.5, pattern 1
      // and alpha 0.5 give 0.75.
      const RgbaF c{1.0f + (paint.r * p.r - 1.0f) * a, 1.0f + (paint.g * p.g - 1.0f) * a,
                    1.0f + (paint.b * p.b - 1.0f) * a, 1.0f};
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // Fades the rim over one pixel: for r = 64 the alpha is 1 up to distance 63.5, 0.5 at 64 and
      // 0 from 64.5.
      const float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      texture->SetPixel(x, y, ToRgba32(RgbaF{c.r, c.g, c.b, edge}));
    }
  }
  auto sprite = Sprite::Create(texture, {0.5f, 0.5f});
  sprite->name = "PatternSwatch";
  return sprite;
}

void UIBrushElement::Click() {
  UIButton::Click();
  // A copy: the callback may replace this button's brush and callback.
  if (onSelect && tool) {
    const OnSelect select = onSelect;
    const std::shared_ptr<PaintTool> brush = tool;
    select(*brush);
  }
}

}  // namespace dabble
