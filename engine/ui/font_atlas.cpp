/*
 * Renders glyphs of one font at one pixel size into a square texture and returns their metrics and
 * texture coordinates. Load opens the font, puts the replacement glyph in slot 0 and preloads
 * printable ASCII; after that GetGlyph adds a character when it is first asked for. Packing only
 * moves forward and space is never reclaimed. A character that is missing or does not fit maps to
 * slot 0 from then on.
 */
#include "engine/ui/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/render/texture_2d.h"

namespace dabble {

// The face is released before the library that owns it. The null checks let a Load that failed
// halfway clean up through the same destructor.
struct FontAtlas::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph against bilinear bleeding
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

std::shared_ptr<FontAtlas> FontAtlas::Load(const std::string& path, int pixelSize, int atlasSize,
                                           std::string* error) {
  const auto fail = [&](const std::string& message) -> std::shared_ptr<FontAtlas> {
    if (error) *error = message;
    return nullptr;
  };
  // Pixel size 32 needs an atlas of at least 34. Individual glyphs can be larger than the pixel
  // size, so Rasterise checks each one again.
  if (pixelSize <= 0 || atlasSize < pixelSize + 2 * kPadding) return fail("bad font or atlas size");
  std::shared_ptr<FontAtlas> atlas(new FontAtlas());  // private constructor
  atlas->face_ = std::make_unique<Face>();
  Face& f = *atlas->face_;
  if (FT_Init_FreeType(&f.library) != 0) return fail("FreeType could not start");
  if (FT_New_Face(f.library, path.c_str(), 0, &f.face) != 0)
    return fail("cannot read font " + path);
  if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    return fail("font " + path + " has no size " + std::to_string(pixelSize));
  }
  atlas->pixelSize_ = pixelSize;
  const FT_Size_Metrics& m = f.face->size->metrics;
  // FreeType gives these metrics in 1/64 pixel: 1216 becomes 19.
  atlas->ascender_ = static_cast<float>(m.ascender) / 64.0f;
  atlas->descender_ = static_cast<float>(m.descender) / 64.0f;
  atlas->lineHeight_ = static_cast<float>(m.height) / 64.0f;
  atlas->texture_ = std::make_shared<Texture2D>(atlasSize, atlasSize);
  atlas->texture_->name = "font atlas " + path;
  Glyph replacement;
  // A font without this character yields index 0, FreeType's missing-glyph shape, which then
  // serves as the replacement.
  const FT_UInt fffd = FT_Get_Char_Index(f.face, kReplacement);
  if (!atlas->Rasterise(fffd, replacement)) return fail("atlas too small");
  atlas->glyphs_.push_back(replacement);
  // Indexed so that asking for this character finds slot 0 instead of adding a second copy.
  atlas->index_.emplace(kReplacement, 0);
  for (char32_t c = 32; c < 127; ++c) atlas->GetGlyph(c);
  return atlas;
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::HasGlyph(char32_t codePoint) const {
  return FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(codePoint)) != 0;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codePoint) {
  if (codePoint < 128) {
    uint32_t& slot = ascii_[codePoint];
    // Zero means not looked up yet, so slots are stored plus one: a missing character stores 1,
    // reads glyphs_[0] and is not tried again.
    if (slot == 0) slot = Add(codePoint) + 1;
    return glyphs_[slot - 1];
  }
  const auto it = index_.find(codePoint);
  if (it != index_.end()) return glyphs_[it->second];
  const uint32_t slot = Add(codePoint);
  index_.emplace(codePoint, slot);
  return glyphs_[slot];
}

uint32_t FontAtlas::Add(char32_t codePoint) {
  const FT_UInt glyphIndex = FT_Get_Char_Index(face_->face, static_cast<FT_ULong>(codePoint));
  if (glyphIndex == 0) return 0;
  Glyph glyph;
  if (!Rasterise(glyphIndex, glyph)) return 0;
  glyphs_.push_back(glyph);
  return static_cast<uint32_t>(glyphs_.size() - 1);
}

bool FontAtlas::Rasterise(unsigned glyphIndex, Glyph& out) {
  FT_Face face = face_->face;
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int w = static_cast<int>(bitmap.width);
  const int h = static_cast<int>(bitmap.rows);
  const int size = texture_->Width();
  if (w + 2 * kPadding > size || h + 2 * kPadding > size) return false;
  // In a 256 pixel atlas with the pen at 250, a 10 pixel glyph needs 250 + 10 + 1 = 261, so it
  // starts the next shelf.
  if (penX_ + w + kPadding > size) {  // next shelf
    penX_ = kPadding;
    penY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  if (penY_ + h + kPadding > texture_->Height()) return false;
  const int x = penX_, y = penY_;
  // Blank glyphs such as the space take no room but still get their advance below.
  if (w > 0 && h > 0) {
    auto pixels = texture_->MutablePixels();
    for (int row = 0; row < h; ++row) {
      // FreeType rows run top-down; texture row 0 is the bottom.
      const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      // With y = 10 and h = 3, source row 0 lands in texture row 12 and row 2 in row 10.
      const int ty = y + h - 1 - row;
      for (int col = 0; col < w; ++col) {
        // Mono bitmaps pack eight pixels per byte, leftmost in the highest bit: column 10 is bit 5
        // of byte 1. Other modes are read as one coverage byte per pixel.
        const uint8_t coverage = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                     ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0)
                                     : src[col];
        pixels[static_cast<size_t>(ty) * static_cast<size_t>(size) + static_cast<size_t>(x + col)] =
            Rgba32{255, 255, 255, coverage};
      }
    }
    texture_->MarkDirty({x, y, w, h});
    texture_->Upload();
    penX_ += w + kPadding;
    // The tallest glyph sets the shelf's height: after heights 12 and 18 the next shelf starts 18
    // + 1 = 19 pixels up.
    if (h > rowHeight_) rowHeight_ = h;
  }
  const float fs = static_cast<float>(size);
  out.size = {static_cast<float>(w), static_cast<float>(h)};
  out.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  out.advance = static_cast<float>(slot->advance.x) / 64.0f;
  // The atlas is square, so one size divides both axes. The first pair is the glyph's bottom-left
  // corner, matching the flipped rows.
  out.uv = {static_cast<float>(x) / fs, static_cast<float>(y) / fs, static_cast<float>(x + w) / fs,
            static_cast<float>(y + h) / fs};
  return true;
}

}  // namespace dabble
