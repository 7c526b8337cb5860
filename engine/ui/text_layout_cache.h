#pragma once
// TextLayoutCache: keeps a label's last layout and redoes it only when an input changed.
#include <memory>
#include <string>

#include "engine/ui/text_layout.h"

namespace dabble {

class TextLayoutCache {
 public:
  const TextLayout& Get(const std::string& text, const std::shared_ptr<FontAtlas>& font,
                        const std::shared_ptr<SpriteSheet>& sheet, const TextStyle& style,
                        const UIRect& rect);

 private:
  TextLayout layout_;
  std::string text_;
  const FontAtlas* font_ = nullptr;
  const SpriteSheet* sheet_ = nullptr;
  size_t sheetSize_ = 0;
  TextStyle style_;
  UIRect rect_;
  bool valid_ = false;
};

}  // namespace dabble
