/*
 * Tests the way from bytes to drawn text: the font atlas that rasterises glyphs, the UTF-8
 * decoder, and the label that lays out glyphs and inline sprite tags as quads. Most label tests
 * change fields and call Layout, then compare quads, often against a second label holding the
 * plain text that should look the same. Layout positions are relative to the centre of the label's
 * rectangle, with y pointing up. Bad input is a main theme: broken tags, broken bytes and unusable
 * files must give a defined result.
 */
#include "engine/ui/label.h"

#include <random>

#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/core/utf8.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dabble {
namespace {

std::shared_ptr<FontAtlas> TestFont() {
  // Loaded once and shared by all callers, so glyphs added by one test stay for the next. Glyph
  // counts are therefore compared with a value taken just before.
  static const std::shared_ptr<FontAtlas> font =
      FontAtlas::Load(FontAtlas::kDefaultFontPath, 32, 512);
  return font;
}

struct LabelTest : UiTest {
  LabelTest() {
    sheet = std::make_shared<SpriteSheet>();
    spriteTexture = std::make_shared<Texture2D>(64, 32);
    sheet->sprites.push_back(Sprite::Create(spriteTexture));  // 2:1
  }
  Label& AddLabel(const std::string& text, Vec2 size = {600, 100}) {
    SceneObject& o = scene.CreateObject("label", canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    auto& label = o.AddComponent<Label>();
    label.font = TestFont();
    label.fontSize = 32;
    label.spriteSheet = sheet;
    label.text = text;
    return label;
  }
  static size_t Sprites(const TextLayout& layout) {
    size_t n = 0;
    // isSprite adds as 0 or 1, so the sum is the number of sprite quads.
    for (const TextQuad& q : layout.quads) n += q.isSprite;
    return n;
  }
  std::shared_ptr<SpriteSheet> sheet;
  std::shared_ptr<Texture2D> spriteTexture;
};

TEST(FontAtlasTest, LoadsTheDefaultFontAndRejectsBadFiles) {
  auto font = TestFont();
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->Ascender(), 0.0f);
  EXPECT_LT(font->Descender(), 0.0f);
  const auto& a = font->GetGlyph('A');
  EXPECT_GT(a.size.x, 0.0f);
  EXPECT_GT(a.advance, 0.0f);
  // Each rasterised glyph lies in the texture and has coverage there.
  const auto& tex = *font->Texture();
  // Picks the texture column through the middle of the glyph. The uv values run from 0 to 1, so
  // multiplying by the texture size gives pixels, and uv.y and uv.w bound the rows to scan.
  const int x = static_cast<int>(a.uv.x * tex.Width() + a.size.x / 2);
  const int y0 = static_cast<int>(a.uv.y * tex.Height()),
            y1 = static_cast<int>(a.uv.w * tex.Height());
  int covered = 0;
  for (int y = y0; y < y1; ++y) covered += tex.GetPixel(x, y).a > 128;
  EXPECT_GT(covered, 0);
  // A character outside the font draws as the replacement glyph; new ones are added.
  const size_t before = font->GlyphCount();
  EXPECT_EQ(font->GetGlyph(0x10FFFD).uv, font->GetGlyph(kReplacementCharacter).uv);
  font->GetGlyph(0x00E9);  // é
  // A total of exactly one new glyph also shows that looking up the missing character above added
  // none.
  EXPECT_EQ(font->GlyphCount(), before + 1);

  std::string error;
  EXPECT_EQ(FontAtlas::Load("/nonexistent/font.ttf", 32, 512, &error), nullptr);
  EXPECT_FALSE(error.empty());
  // A file that exists but is not a font must fail just like a missing one.
  EXPECT_EQ(FontAtlas::Load(DABBLE_TEST_DATA "/../../CMakeLists.txt", 32, 512, &error), nullptr);
}

TEST(Utf8Test, DecodesValidTextAndReplacesBadBytes) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // A bad sequence gives one U+FFFD for all the bytes it takes in, not one per byte: ED A0 80
  // becomes a single replacement. In E2 82 followed by 'x', the 'x' is no continuation byte, so it
  // is kept as the next character.
  const Case cases[] = {
      {"A\xC3\xA9", U"A\u00E9"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},
      {"\x80x", U"\uFFFDx"},            // stray continuation
      {"\xC3", U"\uFFFD"},              // truncated at the end
      {"\xE2\x82x", U"\uFFFDx"},        // broken sequence resynchronises
      {"\xC0\xAF", U"\uFFFD"},          // overlong
      {"\xED\xA0\x80", U"\uFFFD"},      // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // above U+10FFFF
      {"\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    std::u32string out;
    // DecodeUtf8 moves i forward itself, so the loop has no increment and ends only if bad bytes
    // are consumed too.
    for (size_t i = 0; i < c.bytes.size();) out.push_back(DecodeUtf8(c.bytes, i));
    EXPECT_EQ(out, c.expected) << c.bytes;
  }
}

TEST_F(LabelTest, InlineSpriteSitsInTheLineAndTakesRoom) {
  Label& plain = AddLabel("ADD 100");
  Label& tagged = AddLabel("ADD 100 <sprite index=0>");
  const TextLayout& a = plain.Layout();
  const TextLayout& b = tagged.Layout();
  ASSERT_EQ(Sprites(b), 1u);
  // The space before the tag draws no quad, so the tag adds exactly one.
  EXPECT_EQ(b.quads.size(), a.quads.size() + 1);
  const TextQuad& sprite = b.quads.back();
  EXPECT_EQ(sprite.texture, spriteTexture);
  const float height = sprite.max.y - sprite.min.y;
  EXPECT_FLOAT_EQ(sprite.max.x - sprite.min.x, height * 2.0f);  // keeps the 2:1 aspect
  EXPECT_GT(sprite.min.x, a.quads.back().max.x);                // after the text and a space
  EXPECT_EQ(b.lineCount, 1);
  // The two front().min.x terms cancel, leaving sprite.max.x + 300: the distance from the left
  // edge of the 600 wide rectangle to the right side of the sprite.
  EXPECT_NEAR(b.width, sprite.max.x - b.quads.front().min.x + (b.quads.front().min.x - (-300.0f)),
              3.0f);
  // The label draws glyphs in its colour and the sprite in its own, with the label's opacity.
  tagged.color = {1, 0, 0, 0.5f};
  const QuadBatch2D& batch = Draw();
  EXPECT_EQ(batch.Vertices().back().color, (RgbaF{1, 1, 1, 0.5f}));
  // The last four vertices are the sprite's, so the fifth from the end belongs to the last glyph,
  // the final '0'.
  EXPECT_EQ(batch.Vertices()[batch.Vertices().size() - 5].color, (RgbaF{1, 0, 0, 0.5f}));
  // Quoted indices and spaces before '>' are accepted.
  EXPECT_EQ(Sprites(AddLabel("<sprite index=\"0\" >").Layout()), 1u);
}

TEST_F(LabelTest, MalformedTagsDrawAsPlainTextAndBadIndicesDrawNothing) {
  struct Case {
    const char* text;
    const char* plainEquivalent;  // same glyphs drawn
    size_t sprites;
  };
  // An index that parses but lies outside the one-sprite sheet removes the whole tag, while an
  // index that cannot be read as a number in range, such as 99999999999, leaves the tag as visible
  // text.
  const Case cases[] = {
      {"<sprite index=x>", "<sprite index=x>", 0},
      {"a<sprite index=0", "a<sprite index=0", 0},
      {"<sprite", "<sprite", 0},
      {"<spriteindex=0>", "<spriteindex=0>", 0},
      {"<sprite index=>", "<sprite index=>", 0},
      {"<sprite index=-1>", "<sprite index=-1>", 0},
      {"<sprite index=\"0>", "<sprite index=\"0>", 0},
      {"<b>x</b>", "<b>x</b>", 0},
      {"a<sprite index=1>b", "ab", 0},  // outside the sheet: nothing, no room
      {"a<sprite index=99999999999>b", "a<sprite index=99999999999>b", 0},
      {"<<sprite index=0>", "<", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The wide rectangle leaves room for either text on one line, so wrapping cannot shift the
    // glyphs being compared.
    const TextLayout& tagged = AddLabel(c.text, {2000, 100}).Layout();
    const TextLayout& plain = AddLabel(c.plainEquivalent, {2000, 100}).Layout();
    EXPECT_EQ(Sprites(tagged), c.sprites);
    ASSERT_EQ(tagged.quads.size() - Sprites(tagged), plain.quads.size());
    // Comparing by the same index works because the one case with a sprite has it after its only
    // glyph.
    for (size_t i = 0; i < plain.quads.size(); ++i) {
      EXPECT_EQ(tagged.quads[i].min, plain.quads[i].min);
      EXPECT_EQ(tagged.quads[i].uv, plain.quads[i].uv);
    }
  }
  // Without a sheet every sprite tag draws nothing.
  Label& label = AddLabel("<sprite index=0>");
  label.spriteSheet = nullptr;
  EXPECT_TRUE(label.Layout().quads.empty());
}

TEST_F(LabelTest, AlignmentAndWrapping) {
  Label& label = AddLabel("one two three", {200, 300});
  label.wordWrap = true;
  const TextLayout wrapped = label.Layout();
  EXPECT_GE(wrapped.lineCount, 2);
  // The rectangle is 200 wide around 0, so lines must end by x = 100, with one pixel to spare.
  for (const TextQuad& q : wrapped.quads) EXPECT_LE(q.max.x, 100.0f + 1.0f);
  label.wordWrap = false;
  EXPECT_EQ(label.Layout().lineCount, 1);
  label.text = "a\nb";
  EXPECT_EQ(label.Layout().lineCount, 2);

  label.text = "x";
  // Returns the middle of the single glyph for an anchor, as x and then y. The rectangle spans
  // -100..100 by -150..150, so each corner anchor must push the glyph close to its own edges.
  const auto extent = [&](TextAnchor anchor) {
    label.alignment = anchor;
    const TextQuad& q = label.Layout().quads.at(0);
    return std::pair{(q.min.x + q.max.x) / 2, (q.min.y + q.max.y) / 2};
  };
  const auto [lx, ty] = extent(TextAnchor::UpperLeft);
  const auto [cx, my] = extent(TextAnchor::MiddleCenter);
  const auto [rx, by] = extent(TextAnchor::LowerRight);
  EXPECT_LT(lx, -80.0f);
  EXPECT_NEAR(cx, 0.0f, 3.0f);
  EXPECT_GT(rx, 80.0f);
  EXPECT_GT(ty, 100.0f);
  // The tolerance is wider than for x because an 'x' does not fill the height of its line evenly.
  EXPECT_NEAR(my, 0.0f, 10.0f);
  EXPECT_LT(by, -100.0f);
}

TEST_F(LabelTest, RandomBytesNeverLeaveTheTables) {
  Label& label = AddLabel("", {300, 300});
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  const std::string pieces[] = {
      "<sprite index=0>", "<sprite index=", "<sprite", "\xF0\x9F", "\xC3", "\n", " ", "<"};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
      // About one part in three is a piece of a tag or a cut-off UTF-8 sequence, because random
      // bytes alone would hardly ever form something close to a valid tag.
      if (rng() % 3 == 0) text += pieces[rng() % std::size(pieces)];
      else text += static_cast<char>(rng() % 256);
    }
    label.text = text;
    const TextLayout& layout = label.Layout();
    for (const TextQuad& q : layout.quads) {
      // Whatever the text was, a quad may use only the font texture or the sheet's one sprite
      // texture, with uv values inside it.
      ASSERT_TRUE(q.texture == TestFont()->Texture() || q.texture == spriteTexture);
      ASSERT_GE(q.uv.x, 0.0f);
      ASSERT_LE(q.uv.w, 1.0f);
    }
  }
  Draw();
}

}  // namespace
}  // namespace dabble
