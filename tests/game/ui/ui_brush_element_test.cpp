/*
 * Checks how a brush button shows its brush on its disc image. One test reads pixels back from a
 * swatch built out of a striped pattern; the other gives the same button a patterned brush and
 * then a plain one, and follows the disc's sprite and colour through the change.
 */
#include "game/ui/ui_brush_element.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "tests/game/ui/widget_rig.h"

namespace dabble {
namespace {

using testing::WidgetRig;

// A 4 x 4 pattern: clear on its left half, half-grey and opaque on its right half.
std::shared_ptr<PaintTool> StripedBrush() {
  auto pattern = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      pattern->SetPixel(x, y, x < 2 ? Rgba32{255, 255, 255, 0} : Rgba32{128, 128, 128, 255});
    }
  }
  auto brush = std::make_shared<PaintTool>();
  brush->color = {255, 0, 0, 160};  // a translucent brush still shows opaque
  brush->pattern = pattern;
  return brush;
}

TEST(UIBrushElementTest, APatternedBrushShowsItsPatternOnTheSwatch) {
  // Across 64 pixels the four pattern columns take 16 each, so x = 16 samples the clear half and x
  // = 48 the grey one.
  const auto sprite = UIBrushElement::PatternSwatch(*StripedBrush(), 64);
  ASSERT_TRUE(sprite && sprite->texture);
  const Texture2D& t = *sprite->texture;
  const Rgba32 left = t.GetPixel(16, 32), right = t.GetPixel(48, 32), corner = t.GetPixel(0, 0);
  EXPECT_EQ(left, (Rgba32{255, 255, 255, 255})) << "unpainted under a clear part";
  // Grey multiplies the brush's red: 255 * 128 / 255 = 128, while green stays 0.
  EXPECT_NEAR(right.r, 128, 2);
  EXPECT_EQ(right.g, 0);
  EXPECT_EQ(right.a, 255);
  EXPECT_EQ(corner.a, 0) << "a disc";
}

TEST(UIBrushElementTest, TheSwatchSwitchesBetweenThePreviewAndTheTintedDisc) {
  WidgetRig rig;
  UIBrushElement& button = rig.AddButton<UIBrushElement>("Brush");
  Image& disc = rig.AddRect("Colour", {540, 960}, {128, 128}).AddComponent<Image>();
  const auto authored = std::make_shared<Sprite>();
  disc.SetSprite(authored);
  button.image = &disc;

  button.SetTool(StripedBrush(), nullptr);
  // The preview already holds the brush colour, so the disc's tint must be white.
  EXPECT_NE(disc.GetSprite(), authored);
  EXPECT_EQ(disc.GetColor().r, 1.0f);
  EXPECT_EQ(disc.GetColor().g, 1.0f);

  auto plain = std::make_shared<PaintTool>();
  plain->color = {0, 0, 255, 255};
  button.SetTool(plain, nullptr);
  // The button has to remember the authored sprite to put it back here.
  EXPECT_EQ(disc.GetSprite(), authored);
  EXPECT_EQ(disc.GetColor().b, 1.0f);
  EXPECT_EQ(disc.GetColor().r, 0.0f);
}

}  // namespace
}  // namespace dabble
