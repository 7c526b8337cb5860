#pragma once
// Label: rich text drawn on a canvas inside its rectangle (see text_layout.h for the markup).
// Glyphs take the label's colour; inline sprites keep their own colours and take its opacity.
// Font size is in the canvas's reference pixels. Without a font the scene's default font
// (FontLibrary) is used. Labels do not take pointers unless pointerTarget is set.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_layout_cache.h"

namespace dabble {

class FontAtlas;
struct SpriteSheet;

class Label : public Graphic {
 public:
  Label() { pointerTarget = false; }

  std::string text;
  std::shared_ptr<FontAtlas> font;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  std::shared_ptr<SpriteSheet> spriteSheet;

  void Reflect(Reflector& r) override;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  // The layout in the label's local space (laid out now if anything changed).
  const TextLayout& Layout();

  void PopulateAt(QuadBatch2D& batch, float groupAlpha, const UIPlacement& placement) override;

 private:
  const TextLayout& LayoutIn(const UIRect& rect);

  TextLayoutCache cache_;
};

}  // namespace dabble
