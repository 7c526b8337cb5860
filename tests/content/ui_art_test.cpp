// The UI pictures: smooth (anti-aliased) edges, transparent outside their shapes, the card's
// 24 px corners and shadow, the same bytes each time. With DABBLE_PREVIEW_DIR set, each is
// written there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/ui_sprites.h"
#include "engine/render/frame_capture.h"

namespace dabble {
namespace {

struct SpriteCase {
  const char* name;
  std::function<std::shared_ptr<Sprite>()> make;
};

const std::vector<SpriteCase>& SpriteCases() {
  static const std::vector<SpriteCase> cases{
      {"Card", [] { return MakeCardSprite(600, 400); }},
      {"PlayButton", [] { return MakeRoundButtonSprite(ButtonIcon::Play, 240); }},
      {"NextButton", [] { return MakeRoundButtonSprite(ButtonIcon::Next); }},
      {"RestartButton", [] { return MakeRoundButtonSprite(ButtonIcon::Restart); }},
      {"FinishButton", [] { return MakeRoundButtonSprite(ButtonIcon::Finish); }},
      {"SwatchRed",
       [] {
         return MakeBrushSwatchSprite({230, 57, 70, 255}, false);
       }},
      {"SwatchGlassStripes",
       [] {
         return MakeBrushSwatchSprite({29, 155, 240, 160}, true);
       }},
      {"HandCursor", [] { return MakeHandCursorSprite(); }},
      {"Coin", [] { return MakeCoinSprite(); }},
      {"FailStamp", [] { return MakeFailStampSprite(); }},
      {"ProgressTrack", [] { return MakeProgressTrackSprite(); }},
      {"ProgressFill", [] { return MakeProgressFillSprite(); }},
      {"ProgressBubble", [] { return MakeProgressBubbleSprite(); }},
      {"Star", [] { return MakeStarSprite(); }},
      {"Heart", [] { return MakeHeartSprite(); }},
      {"NiceBadge", [] { return MakeNiceBadgeSprite(); }},
      {"HintRing", [] { return MakeHintRingSprite(); }},
  };
  return cases;
}

class UIArtTest : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(UIArtTest, HasSoftEdgesAndClearSurroundings) {
  const auto sprite = GetParam().make();
  ASSERT_TRUE(sprite && sprite->texture);
  const Texture2D& t = *sprite->texture;
  size_t opaque = 0, partial = 0;
  for (const Rgba32& p : t.Pixels()) {
    opaque += p.a == 255;
    partial += p.a > 0 && p.a < 255;
  }
  EXPECT_GT(partial, 0u);  // smooth edges, not stair steps
  if (std::string(GetParam().name) != "ProgressTrack" &&
      std::string(GetParam().name) != "ProgressFill") {
    EXPECT_EQ(t.GetPixel(0, 0).a, 0);  // nothing in the corner
  }
  if (std::string(GetParam().name) != "FailStamp" && std::string(GetParam().name) != "HintRing") {
    EXPECT_GT(opaque, t.Pixels().size() / 10);
  }
  if (const char* dir = std::getenv("DABBLE_PREVIEW_DIR")) {
    EXPECT_TRUE(FrameCapture::WritePng(std::string(dir) + "/ui_" + GetParam().name + ".png",
                                       t.Pixels(), t.Width(), t.Height()));
  }
}

TEST_P(UIArtTest, GivesTheSamePixelsEachTime) {
  const auto a = GetParam().make();
  const auto b = GetParam().make();
  const auto pa = a->texture->Pixels(), pb = b->texture->Pixels();
  ASSERT_EQ(pa.size(), pb.size());
  EXPECT_EQ(0, std::memcmp(pa.data(), pb.data(), pa.size() * sizeof(Rgba32)));
}

INSTANTIATE_TEST_SUITE_P(Sprites, UIArtTest, ::testing::ValuesIn(SpriteCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UIArtCardTest, HasRoundedCornersOfItsRadiusAndAShadowBelow) {
  const auto sprite = MakeCardSprite(400, 300);
  const Texture2D& t = *sprite->texture;
  const int margin = (t.Width() - 400) / 2;
  // The card's own corner pixel lies outside a 24 px rounding; 24 px in along the edge is white.
  const Rgba32 corner = t.GetPixel(margin + 1, margin + 300 - 2);
  const Rgba32 edge = t.GetPixel(margin + 30, margin + 300 - 2);
  EXPECT_LT(corner.a, 128);
  EXPECT_EQ(edge.a, 255);
  EXPECT_EQ(edge.r, 255);
  // The shadow falls below the card (y grows upward), not above it.
  const Rgba32 below = t.GetPixel(t.Width() / 2, margin - 3);
  const Rgba32 above = t.GetPixel(t.Width() / 2, margin + 300 + 3);
  EXPECT_GT(below.a, above.a);
}

}  // namespace
}  // namespace dabble
