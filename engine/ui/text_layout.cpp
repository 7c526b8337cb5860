/*
 * Turns label text into positioned quads in three passes. The text is first scanned into a flat
 * list of items (glyphs, inline sprites and newlines), the list is then cut into lines held as
 * index ranges, and the lines are finally aligned in the rectangle and emitted. Advances are
 * scaled to the requested font size during the scan, so line breaking and drawing work from the
 * same numbers. The tag parser is tried at each '<', and a length of 0 sends that character down
 * the plain text path.
 */
#include "engine/ui/text_layout.h"

#include "engine/render/sprite.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/core/utf8.h"

namespace dabble {

namespace {

// One unit of layout. A Newline item ends a line and is left out of the line's range, so the
// drawing loop does not meet one.
struct Item {
  enum class Kind : uint8_t { Glyph, Sprite, Newline } kind;
  char32_t codePoint = 0;
  const Sprite* sprite = nullptr;  // Kind::Sprite; null draws nothing
  float advance = 0;
};

// U+0020 alone counts as a space: a tab offers no place to wrap and is not trimmed from a line's
// width.
bool IsSpace(const Item& item) { return item.kind == Item::Kind::Glyph && item.codePoint == ' '; }

}  // namespace

// Walks the tag left to right and gives up with length 0 at the first mismatch. For "<sprite
// index=7>" the parts take 7 + 1 + 6 + 1 + 1 bytes, so the result is index 7, length 16.
SpriteTag ParseSpriteTag(std::string_view text, size_t at) {
  constexpr std::string_view kOpen = "<sprite";
  constexpr std::string_view kIndex = "index=";
  // substr throws when its start lies beyond the end, so `at` must not exceed text.size().
  if (text.substr(at, kOpen.size()) != kOpen) return {};
  size_t i = at + kOpen.size();
  const size_t spacesFrom = i;
  while (i < text.size() && text[i] == ' ') ++i;
  // At least one space must follow the tag name, which leaves "<spriteindex=3>" as plain text.
  if (i == spacesFrom || text.substr(i, kIndex.size()) != kIndex) return {};
  i += kIndex.size();
  const bool quoted = i < text.size() && text[i] == '"';
  if (quoted) ++i;
  const size_t digitsFrom = i;
  int value = 0;
  // Nine digits at most keep the value within an int (999999999). A tenth digit stops the loop and
  // then fails the check for the quote or '>'.
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digitsFrom < 9) {
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digitsFrom) return {};
  if (quoted) {
    if (i >= text.size() || text[i] != '"') return {};
    ++i;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size() || text[i] != '>') return {};
  return {value, i + 1 - at};
}

TextLayout LayoutText(std::string_view text, FontAtlas& font, const SpriteSheet* sheet,
                      const TextStyle& style, const UIRect& rect) {
  TextLayout out;
  // Written as a negated comparison so that a NaN font size is turned away too.
  if (!(style.fontSize > 0.0f) || font.PixelSize() <= 0) return out;
  const float scale = style.fontSize / static_cast<float>(font.PixelSize());
  const float ascender = font.Ascender() * scale;
  const float descender = font.Descender() * scale;
  const float lineHeight = font.LineHeight() * scale;
  const float spriteHeight = ascender - descender;

  std::vector<Item> items;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const SpriteTag tag = ParseSpriteTag(text, i);
      if (tag.length > 0) {
        Item item{Item::Kind::Sprite};
        if (sheet && tag.index >= 0 && static_cast<size_t>(tag.index) < sheet->sprites.size()) {
          const Sprite* sprite = sheet->sprites[static_cast<size_t>(tag.index)].get();
          // A sprite that is missing or empty keeps advance 0, and its height is not used as a
          // divisor.
          if (sprite && !sprite->rect.Empty()) {
            item.sprite = sprite;
            item.advance = spriteHeight * static_cast<float>(sprite->rect.width) /
                           static_cast<float>(sprite->rect.height);
          }
        }
        items.push_back(item);
        i += tag.length;
        continue;
      }
    }
    // Moves i past the bytes it read, which is why the loop header has no increment.
    const char32_t cp = DecodeUtf8(text, i);
    if (cp == '\n') {
      items.push_back({Item::Kind::Newline});
      continue;
    }
    // Dropped, so "\r\n" gives a single line break.
    if (cp == '\r') continue;
    items.push_back({Item::Kind::Glyph, cp, nullptr, font.GetGlyph(cp).advance * scale});
  }

  // Lines as [begin, end) ranges of items.
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  const bool wrap = style.wordWrap && rect.size.x > 0.0f;
  size_t lineStart = 0;
  float x = 0;
  // SIZE_MAX means that the current line has no space to break at yet.
  size_t lastSpace = SIZE_MAX;
  const auto widthOf = [&](size_t begin, size_t end) {
    while (end > begin && IsSpace(items[end - 1])) --end;  // trailing spaces take no room
    float w = 0;
    for (size_t k = begin; k < end; ++k) w += items[k].advance;
    return w;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.kind == Item::Kind::Newline) {
      lines.push_back({lineStart, i, widthOf(lineStart, i)});
      lineStart = i + 1;
      x = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    // With width 10 and every advance 2, "abc def" overflows at 'e' (10 + 2 > 10). The line
    // becomes items 0 to 2, the space is swallowed, and the next line starts at 'd'. Requiring i >
    // lineStart lets an item wider than the rectangle still occupy a line of its own.
    if (wrap && !IsSpace(item) && i > lineStart && x + item.advance > rect.size.x) {
      if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
        lines.push_back({lineStart, lastSpace, widthOf(lineStart, lastSpace)});
        lineStart = lastSpace + 1;
      } else {
        lines.push_back({lineStart, i, widthOf(lineStart, i)});
        lineStart = i;
      }
      lastSpace = SIZE_MAX;
      x = 0;
      // Items between the break and i have already been passed, so their advances are added up
      // again for the new line: 2 for the 'd' above.
      for (size_t k = lineStart; k < i; ++k) x += items[k].advance;
    }
    if (IsSpace(item)) lastSpace = i;
    x += item.advance;
  }
  // Pushed even when the range is empty, so empty text counts as one line and a final newline adds
  // one.
  lines.push_back({lineStart, items.size(), widthOf(lineStart, items.size())});

  out.lineCount = static_cast<int>(lines.size());
  out.height = lineHeight * static_cast<float>(lines.size());
  const Vec2 align = AnchorFraction(style.alignment);
  // y grows upwards. For a rectangle from 0 to 100 and text 40 high, top is 100, 70 or 40 for
  // upper, middle or lower alignment.
  const float top = rect.min.y + out.height + (rect.size.y - out.height) * align.y;
  const std::shared_ptr<Texture2D>& atlas = font.Texture();
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    if (line.width > out.width) out.width = line.width;
    const float baseline = top - ascender - lineHeight * static_cast<float>(l);
    float pen = rect.min.x + (rect.size.x - line.width) * align.x;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Item& item = items[k];
      if (item.kind == Item::Kind::Sprite) {
        if (item.sprite) {
          const Vec2 min(pen, baseline + descender);
          out.quads.push_back({min, min + Vec2(item.advance, spriteHeight), item.sprite->UvRect(),
                               item.sprite->texture, true});
        }
      } else if (item.kind == Item::Kind::Glyph) {
        const FontAtlas::Glyph& g = font.GetGlyph(item.codePoint);
        if (g.size.x > 0.0f && g.size.y > 0.0f) {
          // bearing.y is the glyph's top above the baseline: at scale 1, a bearing of 8 and a
          // height of 10 put the bottom 2 below it.
          const Vec2 min(pen + g.bearing.x * scale, baseline + (g.bearing.y - g.size.y) * scale);
          out.quads.push_back({min, min + g.size * scale, g.uv, atlas, false});
        }
      }
      pen += item.advance;
    }
  }
  return out;
}

}  // namespace dabble
