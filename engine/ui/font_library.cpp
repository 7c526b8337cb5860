/*
 * Loads the default font lazily, at most once, and hands out the same shared font to later
 * callers.
 */
#include "engine/ui/font_library.h"

#include "engine/ui/font_atlas.h"

namespace dabble {

const std::shared_ptr<FontAtlas>& FontLibrary::DefaultFont() {
  if (!font_ && !tried_) {
    tried_ = true;
    std::string error;
    font_ = FontAtlas::Load(FontAtlas::kDefaultFontPath, 48, 1024, &error);
    if (!font_) scene_.GetLog().Error("default font: " + error);
  }
  return font_;
}

void FontLibrary::SetDefaultFont(std::shared_ptr<FontAtlas> font) {
  font_ = std::move(font);
  // Set for a null font too, so DefaultFont() then returns null instead of loading.
  tried_ = true;
}

}  // namespace dabble
