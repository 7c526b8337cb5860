#pragma once
// Text layout of the labels: rich text to positioned quads.
//
// Markup: only <sprite index=N> (N decimal digits, optionally quoted) is a tag; it draws sprite
// N of the sprite sheet inline, as tall as the font's ascender-to-descender span, keeping the
// sprite's aspect. An index outside the sheet draws nothing and takes no room. Anything else
// that starts with '<', including malformed sprite tags, is plain text. '\n' breaks lines;
// with word wrap, lines break at the last space before the rectangle's width (a word longer
// than the width breaks where it overflows). Invalid UTF-8 draws as the replacement glyph.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/math/vec.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/ui_rect.h"

namespace dabble {

class FontAtlas;
class Texture2D;
struct SpriteSheet;

struct TextStyle {
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
};

struct TextQuad {
  Vec2 min{0.0f}, max{0.0f};
  glm::vec4 uv{0.0f};
  std::shared_ptr<Texture2D> texture;  // the font atlas or a sprite's texture
  bool isSprite = false;
};

struct TextLayout {
  std::vector<TextQuad> quads;
  int lineCount = 0;
  float width = 0;   // widest line
  float height = 0;  // lineCount x line height
};

// A parsed inline sprite tag at text[index]: its index and length in bytes.
struct SpriteTag {
  int index = 0;
  size_t length = 0;
};
// The sprite tag starting at text[at], or length 0 when there is none.
SpriteTag ParseSpriteTag(std::string_view text, size_t at);

// Lays `text` out inside `rect` (label-local units). `sheet` may be null.
TextLayout LayoutText(std::string_view text, FontAtlas& font, const SpriteSheet* sheet,
                      const TextStyle& style, const UIRect& rect);

}  // namespace dabble
