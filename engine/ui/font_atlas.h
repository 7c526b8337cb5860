#pragma once
// FontAtlas: glyphs of one font file rasterised by FreeType at one pixel size into an RGBA
// texture (white, coverage in alpha), an asset shared through std::shared_ptr. Printable ASCII
// is rasterised at load; other characters on first use, into free space of the same texture
// (glyphs already placed never move). A character the font lacks, or one that no longer fits,
// draws as the font's replacement glyph. Metrics are in atlas pixels; scale them by
// fontSize / PixelSize().
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/math/vec.h"

namespace dabble {

class Texture2D;

class FontAtlas {
 public:
  struct Glyph {
    Vec2 size{0.0f};     // bitmap size
    Vec2 bearing{0.0f};  // from the pen on the baseline to the bitmap's left and top edges
    float advance = 0;   // pen movement
    glm::vec4 uv{0.0f};  // u0 v0 u1 v1 in the texture
  };

  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // nullptr when the file cannot be read as a font (`error` says why).
  static std::shared_ptr<FontAtlas> Load(const std::string& path, int pixelSize = 48,
                                         int atlasSize = 1024, std::string* error = nullptr);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The glyph of `codePoint`, rasterised now if it is new; always a valid glyph.
  const Glyph& GetGlyph(char32_t codePoint);
  bool HasGlyph(char32_t codePoint) const;  // the font itself has it

  int PixelSize() const { return pixelSize_; }
  float Ascender() const { return ascender_; }
  float Descender() const { return descender_; }  // negative: below the baseline
  float LineHeight() const { return lineHeight_; }
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  size_t GlyphCount() const { return glyphs_.size(); }

 private:
  struct Face;
  FontAtlas() = default;
  // Rasterises the font's glyph `glyphIndex` into the atlas; false when it does not fit.
  bool Rasterise(unsigned glyphIndex, Glyph& out);
  uint32_t Add(char32_t codePoint);

  std::unique_ptr<Face> face_;
  int pixelSize_ = 0;
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  std::shared_ptr<Texture2D> texture_;
  std::vector<Glyph> glyphs_;  // [0] is the replacement glyph
  std::unordered_map<char32_t, uint32_t> index_;
  uint32_t ascii_[128] = {};  // glyph slot + 1 of each ASCII character, 0 when not yet added
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // shelf packing
};

}  // namespace dabble
