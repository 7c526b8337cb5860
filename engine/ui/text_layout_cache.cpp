/*
 * Keeps a single layout beside the inputs that produced it, and lays the text out again when a
 * comparison fails.
 */
#include "engine/ui/text_layout_cache.h"

#include "engine/ui/sprite_sheet.h"

namespace dabble {

const TextLayout& TextLayoutCache::Get(const std::string& text,
                                       const std::shared_ptr<FontAtlas>& font,
                                       const std::shared_ptr<SpriteSheet>& sheet,
                                       const TextStyle& style, const UIRect& rect) {
  const size_t sheetSize = sheet ? sheet->sprites.size() : 0;
  // Font and sheet are compared by address, so the sprite count is checked as well to catch
  // sprites added to the same sheet.
  if (valid_ && text == text_ && font.get() == font_ && sheet.get() == sheet_ &&
      sheetSize == sheetSize_ && style.fontSize == style_.fontSize &&
      style.alignment == style_.alignment && style.wordWrap == style_.wordWrap && rect == rect_) {
    return layout_;
  }
  layout_ = font ? LayoutText(text, *font, sheet.get(), style, rect) : TextLayout{};
  text_ = text;
  font_ = font.get();
  sheet_ = sheet.get();
  sheetSize_ = sheetSize;
  style_ = style;
  rect_ = rect;
  valid_ = true;
  // Refers to the cache's own member, which the next miss overwrites.
  return layout_;
}

}  // namespace dabble
