/*
 * Draws the UI pictures in code. A maker sizes an SdfCanvas, describes its shapes as functions
 * giving the signed distance from a point to an outline (negative inside), and paints them back to
 * front: the shadow if there is one, then the body, then details and highlights. Finish turns the
 * canvas into a named sprite. Throughout, y grows upward, std::min joins shapes, std::max
 * intersects them, adding to a distance shrinks a shape, and std::fabs(d) - w leaves a band 2w
 * wide along the outline.
 */
#include "game/ui/ui_sprites.h"

#include <cmath>

#include "game/ui/sdf_canvas.h"
#include "engine/ui/font_atlas.h"

namespace dabble {
namespace {

RgbaF Hex(uint32_t rgb, float alpha = 1.0f) {
  // Takes red from the top byte, so 0xFF7A59 gives 1.0, 0.478 and 0.349.
  return {static_cast<float>((rgb >> 16) & 255u) / 255.0f,
          static_cast<float>((rgb >> 8) & 255u) / 255.0f, static_cast<float>(rgb & 255u) / 255.0f,
          alpha};
}

RgbaF Mix(RgbaF a, RgbaF b, float t) {
  // Clamping holds the end colours beyond the range, which lets Vertical be used on points above
  // or below its span.
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// A vertical gradient over [y0, y1] (pixels, bottom to top).
Paint Vertical(RgbaF bottom, RgbaF top, float y0, float y1) {
  // Captures by value because the paint is called after this function has returned. With y0 = 20
  // and y1 = 180, a point at y = 60 is a quarter of the way to the top colour. The two heights
  // must differ, since their difference is the divisor.
  return [=](Vec2 p) { return Mix(bottom, top, (p.y - y0) / (y1 - y0)); };
}

std::shared_ptr<Sprite> Finish(const SdfCanvas& canvas, const std::string& name,
                               Vec2 pivot = {0.5f, 0.5f}) {
  auto sprite = Sprite::Create(canvas.ToTexture(name), pivot);
  sprite->name = name;
  return sprite;
}

constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Text baked into a picture: DejaVu Sans Bold at the size drawn; nothing when the font is
// missing (the picture stays usable without its word).
void BoldText(SdfCanvas& canvas, const std::string& text, Vec2 centre, float pixelSize,
              float degrees, RgbaF colour) {
  // The atlas is loaded at a whole pixel size, with any fraction dropped, while FillText still
  // gets the exact size.
  const auto font = FontAtlas::Load(kBoldFont, static_cast<int>(pixelSize), 1024);
  if (font) canvas.FillText(*font, text, centre, pixelSize, degrees, colour);
}

constexpr float kShadowBlur = 12.0f, kShadowDrop = 6.0f, kShadowAlpha = 0.15f;
const RgbaF kWhite{1, 1, 1, 1};
const RgbaF kCoral = Hex(0xFF7A59), kBlue = Hex(0x4C6EF5), kGold = Hex(0xFFD43B);
const RgbaF kInk = Hex(0x2B2D42);  // the text colour

}  // namespace

std::shared_ptr<Sprite> MakeCardSprite(int width, int height) {
  // 12 px of blur, 6 px of drop and 2 px to spare make 20 px on every side, so a 400 x 200 card
  // gets a 440 x 240 texture. The margin is equal all round, though the shadow falls only
  // downward, to keep the card's centre at the default pivot.
  const int margin = static_cast<int>(kShadowBlur + kShadowDrop) + 2;
  SdfCanvas canvas(width + 2 * margin, height + 2 * margin);
  const Vec2 centre(canvas.Width() * 0.5f, canvas.Height() * 0.5f);
  const Vec2 half(width * 0.5f, height * 0.5f);
  auto card = [=](Vec2 p) { return RoundedBoxDistance(p, centre, half, 24.0f); };
  canvas.Shadow(card, {0.0f, -kShadowDrop}, kShadowBlur, kShadowAlpha);
  canvas.Fill(card, kWhite);
  return Finish(canvas, "Card");
}

std::shared_ptr<Sprite> MakeRoundButtonSprite(ButtonIcon icon, int diameter) {
  const int margin = static_cast<int>(kShadowBlur + kShadowDrop) + 2;
  const int size = diameter + 2 * margin;
  SdfCanvas canvas(size, size);
  const float r = diameter * 0.5f;
  const Vec2 c(size * 0.5f, size * 0.5f);
  const RgbaF base = icon == ButtonIcon::Play || icon == ButtonIcon::Next ? kCoral : kBlue;
  auto disc = [=](Vec2 p) { return CircleDistance(p, c, r); };
  canvas.Shadow(disc, {0.0f, -kShadowDrop}, kShadowBlur, 0.2f);
  // The body runs from 12% towards black at the bottom to 18% towards white at the top, which
  // makes the disc look domed.
  canvas.Fill(
      disc, Vertical(Mix(base, Hex(0x000000), 0.12f), Mix(base, kWhite, 0.18f), c.y - r, c.y + r));
  // A soft sheen on the upper left, where the light comes from.
  canvas.Fill(
      [=](Vec2 p) { return CircleDistance(p, c + Vec2(-0.28f, 0.34f) * r, r * 0.42f) + r * 0.1f; },
      [=](Vec2 p) {
        // The alpha is 0.16 at the sheen's centre and would reach zero at 0.52 r, but the shape
        // ends at 0.42 r - 0.1 r = 0.32 r, where about 0.06 is left. The centre lies 0.44 r from
        // the middle, so the sheen reaches at most 0.76 r and stays on the disc.
        return RgbaF{
            1, 1, 1,
            0.16f * Clamp01(1.0f - glm::length(p - c - Vec2(-0.28f, 0.34f) * r) / (r * 0.52f))};
      });
  // Icon points are given in units of s around the centre, so icons scale with the button; at the
  // default 140 px, s is 35.
  const float s = r * 0.5f;  // icon scale
  switch (icon) {
    case ButtonIcon::Play:
      canvas.Fill(
          [=](Vec2 p) {
            return TriangleDistance(p, c + Vec2(-0.55f, 0.75f) * s, c + Vec2(-0.55f, -0.75f) * s,
                                    c + Vec2(0.85f, 0.0f) * s, s * 0.14f);
          },
          kInk);  // white on coral is too faint (2.6:1); the text colour reads at 5:1
      break;
    case ButtonIcon::Next:
      // Two chevrons 0.8 s apart, each made of two strokes that meet at the right-hand point.
      for (const float dx : {-0.45f, 0.35f}) {
        canvas.Fill(
            [=](Vec2 p) {
              return std::min(CapsuleDistance(p, c + Vec2(dx - 0.3f, 0.6f) * s,
                                              c + Vec2(dx + 0.3f, 0.0f) * s, s * 0.17f),
                              CapsuleDistance(p, c + Vec2(dx - 0.3f, -0.6f) * s,
                                              c + Vec2(dx + 0.3f, 0.0f) * s, s * 0.17f));
            },
            kWhite);
      }
      break;
    case ButtonIcon::Restart: {
      // A circular arrow: an open ring, its head at the top of the gap pointing clockwise.
      const float ring = 0.6f * s, width = 0.15f * s;
      // The gap runs from about 20 to 83 degrees. It lies wholly within the positive angles, so
      // the jump of atan2 from pi to -pi on the left side never falls inside it and two plain
      // comparisons are enough.
      constexpr float kGapFrom = 0.35f, kGapTo = 1.45f;  // radians, upper right
      canvas.Fill(
          [=](Vec2 p) {
            const Vec2 d = p - c;
            const float angle = std::atan2(d.y, d.x);
            // Here width is half the stroke's thickness: at s = 35 the ring has a radius of 21 px
            // and a stroke 10.5 px thick.
            const float band = std::fabs(glm::length(d) - ring) - width;
            if (angle < kGapFrom || angle > kGapTo) return band;
            const Vec2 e0 = c + ring * Vec2(std::cos(kGapFrom), std::sin(kGapFrom));
            const Vec2 e1 = c + ring * Vec2(std::cos(kGapTo), std::sin(kGapTo));
            // Inside the gap the nearest ink is one of the two ends, so the distance to the closer
            // end point gives the stroke round caps.
            return std::min(glm::length(p - e0), glm::length(p - e1)) - width;
          },
          kWhite);
      const Vec2 base = c + ring * Vec2(std::cos(kGapTo), std::sin(kGapTo));
      // The counter-clockwise tangent at an angle is (-sin, cos), so its negative points
      // clockwise. At 1.45 this is about (0.99, -0.12), to the right and into the gap. Turning it
      // a quarter turn gives the outward radial direction, along which the arrow head's base is
      // laid.
      const Vec2 ahead(std::sin(kGapTo), -std::cos(kGapTo));  // clockwise along the ring
      const Vec2 across(-ahead.y, ahead.x);
      canvas.Fill(
          [=](Vec2 p) {
            return TriangleDistance(p, base + across * (0.42f * s), base - across * (0.42f * s),
                                    base + ahead * (0.5f * s), s * 0.05f);
          },
          kWhite);
      break;
    }
    case ButtonIcon::Finish:
      canvas.Fill(
          [=](Vec2 p) {
            // A tick: a short and a long stroke sharing the corner at (-0.15, -0.45).
            return std::min(CapsuleDistance(p, c + Vec2(-0.6f, 0.05f) * s,
                                            c + Vec2(-0.15f, -0.45f) * s, s * 0.18f),
                            CapsuleDistance(p, c + Vec2(-0.15f, -0.45f) * s,
                                            c + Vec2(0.65f, 0.5f) * s, s * 0.18f));
          },
          kWhite);
      break;
  }
  return Finish(canvas, icon == ButtonIcon::Play      ? "PlayButton"
                        : icon == ButtonIcon::Next    ? "NextButton"
                        : icon == ButtonIcon::Restart ? "RestartButton"
                                                      : "FinishButton");
}

std::shared_ptr<Sprite> MakeBrushSwatchSprite(Rgba32 colour, bool patternPreview, int diameter) {
  const int margin = 16;
  const int size = diameter + 2 * margin;
  SdfCanvas canvas(size, size);
  const float r = diameter * 0.5f;
  const Vec2 c(size * 0.5f, size * 0.5f);
  RgbaF fill = ToRgbaF(colour);
  fill.a = 1.0f;  // opaque even for the glass brush
  canvas.Shadow([=](Vec2 p) { return CircleDistance(p, c, r); }, {0.0f, -4.0f}, 8.0f, 0.18f);
  canvas.Fill([=](Vec2 p) { return CircleDistance(p, c, r); }, kWhite);
  // Leaves 9 px of the white disc showing as the rim; at the default 150 px the colour has a
  // radius of 66.
  const float inner = r - 9.0f;
  canvas.Fill(
      [=](Vec2 p) { return CircleDistance(p, c, inner); },
      Vertical(Mix(fill, Hex(0x000000), 0.1f), Mix(fill, kWhite, 0.15f), c.y - inner, c.y + inner));
  if (patternPreview) {
    canvas.Fill(
        [=](Vec2 p) {
          // Lines of equal x + y are diagonals, so the remainder repeats the stripe every 28 units
          // of that sum. Subtracting 14 centres it: the stripe covers values from -5 to 5, 10
          // units of the sum or about 7 px measured across. Adding 1000 shifts the phase by 20, as
          // 1000 = 35 x 28 + 20, so the sum 0 gives a band of 6, just outside a stripe.
          const float band = std::fmod(p.x + p.y + 1000.0f, 28.0f) - 14.0f;
          // The intersection with the inner disc keeps the stripes off the white rim.
          return std::max(CircleDistance(p, c, inner), std::fabs(band) - 5.0f);
        },
        RgbaF{1, 1, 1, 0.45f});
  }
  canvas.Fill(
      [=](Vec2 p) { return CircleDistance(p, c + Vec2(-0.35f, 0.4f) * inner, inner * 0.18f); },
      RgbaF{1, 1, 1, 0.5f});
  return Finish(canvas, "BrushSwatch");
}

std::shared_ptr<Sprite> MakeHandCursorSprite(int height) {
  // The hand is laid out on a 150 x 200 grid that is drawn 1:1 at height 180. Every length and
  // offset has to be multiplied by k, or the parts come apart at other sizes.
  const float k = static_cast<float>(height) / 180.0f;
  const int w = static_cast<int>(150 * k), h = static_cast<int>(200 * k);
  SdfCanvas canvas(w, h);
  const Vec2 tip(62.0f * k, 188.0f * k);
  auto hand = [=](Vec2 p) {
    // The parts are merged into one distance before painting, so the shadow and the rim follow the
    // outline of the whole hand and no seams show between the fingers.
    float d = RoundedBoxDistance(p, Vec2(80, 62) * k, Vec2(44, 42) * k, 28.0f * k);  // palm
    // The stroke's end sits 18 below the tip and its radius is 18, so the finger's rounded top
    // reaches exactly to the tip, the point used as pivot.
    d = std::min(
        d, CapsuleDistance(p, Vec2(60, 92) * k, tip - Vec2(0, 18) * k, 18.0f * k));  // index finger
    for (int f = 0; f < 3; ++f) {  // curled fingers
      // The knuckles step right and down: (90, 100), (107, 93) and (124, 86) on the grid.
      const float x = (90.0f + 17.0f * f) * k;
      d = std::min(d, CircleDistance(p, Vec2(x, (100.0f - 7.0f * f) * k), 16.0f * k));
    }
    d = std::min(d, CapsuleDistance(p, Vec2(48, 62) * k, Vec2(20, 92) * k, 15.0f * k));  // thumb
    return d;
  };
  canvas.Shadow(hand, Vec2(6.0f, -8.0f) * k, 10.0f * k, 0.18f);
  canvas.Fill([=](Vec2 p) { return hand(p); }, Hex(0xE9A68A));  // a soft rim, not a line
  // The same outline shrunk by 3 grid units, which leaves the darker colour beneath visible as a
  // rim.
  canvas.Fill([=](Vec2 p) { return hand(p) + 3.0f * k; },
              Vertical(Hex(0xFFD3B5), Hex(0xFFE6D3), 20.0f * k, 190.0f * k));
  canvas.Fill([=](Vec2 p) { return CircleDistance(p, tip - Vec2(3, 16) * k, 5.0f * k); },
              RgbaF{1, 1, 1, 0.55f});
  // The pivot is a fraction of the texture, measured from the bottom left: 62/150 and 188/200, or
  // about (0.41, 0.94), at the default height.
  return Finish(canvas, "HandCursor", {tip.x / w, tip.y / h});
}

std::shared_ptr<Sprite> MakeCoinSprite(int diameter) {
  const int size = diameter + 12;
  SdfCanvas canvas(size, size);
  const float r = diameter * 0.5f;
  // Raising the centre by 2 px splits the 12 spare pixels into 8 below and 4 above. The shadow
  // needs 7 below: 3 of drop and 4 of blur.
  const Vec2 c(size * 0.5f, size * 0.5f + 2.0f);
  canvas.Shadow([=](Vec2 p) { return CircleDistance(p, c, r); }, {0.0f, -3.0f}, 4.0f, 0.18f);
  canvas.Fill([=](Vec2 p) { return CircleDistance(p, c, r); }, Hex(0xF2B705));
  // The face stops at 0.84 r, leaving a darker rim of about 8 px at the default size. The star is
  // then drawn in the rim's colour, as if struck from the same metal.
  canvas.Fill([=](Vec2 p) { return CircleDistance(p, c, r * 0.84f); },
              Vertical(Hex(0xFFC61A), Hex(0xFFE27A), c.y - r, c.y + r));
  canvas.Fill([=](Vec2 p) { return StarDistance(p, c, r * 0.5f, r * 0.22f, r * 0.05f); },
              Hex(0xF2B705));
  canvas.Fill(
      [=](Vec2 p) {
        return CapsuleDistance(p, c + Vec2(-0.5f, 0.25f) * r, c + Vec2(-0.25f, 0.55f) * r,
                               r * 0.08f);
      },
      RgbaF{1, 1, 1, 0.7f});
  return Finish(canvas, "Coin");
}

std::shared_ptr<Sprite> MakeFailStampSprite(int width, int height) {
  const int size = static_cast<int>(std::hypot(width, height)) + 8;
  // Room for the tilted plate. The defaults give a width of 690 + 8 = 698 and a height of 283 +
  // 130 = 413, while the tilted plate covers about 666 x 373. The multiplication has to come
  // before the division: in whole numbers height / width alone would be 0.
  SdfCanvas canvas(size, size * height / width + height / 2);
  const Vec2 c(canvas.Width() * 0.5f, canvas.Height() * 0.5f);
  // A deep red on a white plate: the stamp reads at 6:1 over any card, a red house included.
  const RgbaF red = Hex(0xC1121F);
  // Rubber: the ink thins in a fine grain, as a real stamp's does.
  auto grain = [](Vec2 p) {
    // The product of two sines lies between -1 and 1, so the returned factor stays between 0.8 and
    // 1.0 and the ink is never thinned by more than a fifth.
    const float n = std::sin(p.x * 0.71f + std::sin(p.y * 0.37f) * 3.0f) *
                    std::sin(p.y * 0.53f + std::sin(p.x * 0.29f) * 2.0f);
    return 0.9f + 0.1f * n;
  };
  auto plate = [=](Vec2 p) {
    // The sample point is turned rather than the box. The plate, the frame and the text all use
    // the same centre and the same -12 degrees, so changing one alone would tilt it out of line
    // with the others.
    return RoundedBoxDistance(Turn(p, c, -12.0f), c, Vec2(width, height) * 0.5f - Vec2(6.0f),
                              30.0f);
  };
  canvas.Shadow(plate, {0.0f, -kShadowDrop}, kShadowBlur, kShadowAlpha);
  canvas.Fill(plate, RgbaF{1, 1, 1, 0.96f});
  auto frame = [=](Vec2 p) {
    const Vec2 q = Turn(p, c, -12.0f);
    const float outer =
        std::fabs(RoundedBoxDistance(q, c, Vec2(width, height) * 0.5f - Vec2(14.0f), 24.0f)) - 7.0f;
    // Both lines are bands around inset boxes: the outer covers 7 to 21 px in from the nominal
    // edge, the inner 27 to 33. That leaves 6 px of plate between them and, as the plate itself is
    // inset by 6, a 1 px white border outside.
    const float inner =
        std::fabs(RoundedBoxDistance(q, c, Vec2(width, height) * 0.5f - Vec2(30.0f), 16.0f)) - 3.0f;
    return std::min(outer, inner);
  };
  canvas.Fill(frame, [=](Vec2 p) {
    RgbaF col = red;
    col.a *= grain(p);
    return col;
  });
  BoldText(canvas, "Try again", c, height * 0.3f, -12.0f, red);
  return Finish(canvas, "FailStamp");
}

std::shared_ptr<Sprite> MakeProgressTrackSprite(int width, int height) {
  SdfCanvas canvas(width, height);
  const Vec2 c(width * 0.5f, height * 0.5f);
  const float r = height * 0.5f;
  // With no margin, the centre's coordinates are also the half extents, so c is passed twice; a
  // radius of half the height rounds the ends fully.
  canvas.Fill([=](Vec2 p) { return RoundedBoxDistance(p, c, c, r); }, Hex(0xDDE3EA));
  // Moving the lighter groove 2 px down leaves 8 px of the darker colour above it and 4 px below,
  // which reads as a shadow cast by the upper lip.
  canvas.Fill([=](Vec2 p) { return RoundedBoxDistance(p, c - Vec2(0, 2), c - Vec2(4, 6), r - 4); },
              Hex(0xEEF2F6));
  return Finish(canvas, "ProgressTrack", {0.0f, 0.5f});
}

std::shared_ptr<Sprite> MakeProgressFillSprite(int width, int height) {
  SdfCanvas canvas(width, height);
  const Vec2 c(width * 0.5f, height * 0.5f);
  const float r = height * 0.5f - 5.0f;
  // Inset by 5 px on every side, so that the track shows around the fill.
  canvas.Fill([=](Vec2 p) { return RoundedBoxDistance(p, c, c - Vec2(5.0f), r); },
              [=](Vec2 p) { return Mix(kCoral, kGold, p.x / static_cast<float>(width)); });
  canvas.Fill(
      [=](Vec2 p) {
        // A gloss strip in the upper half, shortened by r at both ends so that it stays clear of
        // the rounded caps.
        return RoundedBoxDistance(p, c + Vec2(0, r * 0.35f), Vec2(c.x - r, r * 0.22f), r * 0.22f);
      },
      RgbaF{1, 1, 1, 0.35f});
  return Finish(canvas, "ProgressFill", {0.0f, 0.5f});
}

std::shared_ptr<Sprite> MakeProgressBubbleSprite(int width, int height) {
  const int margin = 18;
  SdfCanvas canvas(width + 2 * margin, height + 2 * margin);
  // The body takes the upper 78% of the height and the pointer the rest. At the default 120 px the
  // body is 93.6 px tall, from y = 44.4 to 138.
  const float body = height * 0.78f;
  const Vec2 c(canvas.Width() * 0.5f, margin + height - body * 0.5f);
  auto bubble = [=](Vec2 p) {
    const float box = RoundedBoxDistance(p, c, Vec2(width * 0.5f, body * 0.5f), 24.0f);
    // The pointer's base lies 4 px inside the body, so the union has no gap where they join.
    const float pointer = TriangleDistance(p, Vec2(c.x - 18, c.y - body * 0.5f + 4),
                                           Vec2(c.x + 18, c.y - body * 0.5f + 4),
                                           Vec2(c.x, static_cast<float>(margin) + 2.0f), 3.0f);
    return std::min(box, pointer);
  };
  canvas.Shadow(bubble, {0.0f, -kShadowDrop * 0.5f}, 8.0f, kShadowAlpha);
  canvas.Fill(bubble, kWhite);
  // The pivot is at the bottom of the nominal bubble, above the shadow margin: 18/156, or about
  // 0.115, at the default size. Placing the sprite therefore places the pointer's end.
  return Finish(canvas, "ProgressBubble", {0.5f, static_cast<float>(margin) / canvas.Height()});
}

std::shared_ptr<Sprite> MakeStarSprite(int size) {
  SdfCanvas canvas(size, size);
  const Vec2 c(size * 0.5f, size * 0.48f);
  const float r = size * 0.44f;
  auto star = [=](Vec2 p) { return StarDistance(p, c, r, r * 0.48f, r * 0.12f); };
  canvas.Shadow(star, {0.0f, -6.0f}, 10.0f, 0.15f);
  canvas.Fill(star, Hex(0xF5A800));
  // Shrinking by 0.07 r leaves a darker edge of about 8 px at the default size.
  canvas.Fill([=](Vec2 p) { return star(p) + r * 0.07f; },
              Vertical(Hex(0xFFC21A), Hex(0xFFE37A), c.y - r, c.y + r));
  canvas.Fill(
      [=](Vec2 p) {
        return CapsuleDistance(p, c + Vec2(-0.28f, 0.12f) * r, c + Vec2(-0.1f, 0.42f) * r,
                               r * 0.06f);
      },
      RgbaF{1, 1, 1, 0.75f});
  return Finish(canvas, "StarPopup");
}

std::shared_ptr<Sprite> MakeHeartSprite(int size) {
  SdfCanvas canvas(size, size);
  const Vec2 c(size * 0.5f, size * 0.5f);
  const float s = size * 0.68f;
  auto heart = [=](Vec2 p) { return HeartDistance(p, c, s); };
  canvas.Shadow(heart, {0.0f, -6.0f}, 10.0f, 0.15f);
  canvas.Fill(heart, Hex(0xE63950));
  // The lighter heart is inset by 0.04 s, about 7 px at the default size, over the darker one.
  canvas.Fill([=](Vec2 p) { return heart(p) + s * 0.04f; },
              Vertical(Hex(0xF5536B), Hex(0xFF8FAB), c.y - s * 0.5f, c.y + s * 0.5f));
  canvas.Fill([=](Vec2 p) { return CircleDistance(p, c + Vec2(-0.22f, 0.2f) * s, s * 0.07f); },
              RgbaF{1, 1, 1, 0.7f});
  return Finish(canvas, "HeartPopup");
}

std::shared_ptr<Sprite> MakeNiceBadgeSprite(int size) {
  SdfCanvas canvas(size, size);
  const Vec2 c(size * 0.5f, size * 0.5f);
  const float r = size * 0.42f;
  auto burst = [=](Vec2 p) {
    const Vec2 d = p - c;
    const float a = std::atan2(d.y, d.x);
    // The outline swings between 0.82 r and 0.98 r twelve times per turn. A whole number of waves
    // is needed for it to close where atan2 jumps from pi to -pi. This is the gap along the
    // radius, not the shortest distance, but its sign is still right.
    return glm::length(d) - r * (0.9f + 0.08f * std::cos(a * 12.0f));
  };
  canvas.Shadow(burst, {0.0f, -6.0f}, 10.0f, 0.15f);
  canvas.Fill(burst, Vertical(Mix(kCoral, Hex(0x000000), 0.08f), Mix(kCoral, kGold, 0.35f), c.y - r,
                              c.y + r));
  canvas.Fill([=](Vec2 p) { return std::fabs(CircleDistance(p, c, r * 0.72f)) - 3.0f; },
              RgbaF{1, 1, 1, 0.6f});
  // The faint black copy goes first and 4 px lower, so the white word drawn over it appears to
  // cast a shadow.
  BoldText(canvas, "Nice!", c + Vec2(0.0f, -4.0f), size * 0.2f, 8.0f, Hex(0x000000, 0.18f));
  BoldText(canvas, "Nice!", c, size * 0.2f, 8.0f, kWhite);
  return Finish(canvas, "NiceBadge");
}

std::shared_ptr<Sprite> MakeHintRingSprite(int size) {
  SdfCanvas canvas(size, size);
  const Vec2 c(size * 0.5f, size * 0.5f);
  const float r = size * 0.4f;
  canvas.Fill([=](Vec2 p) { return std::fabs(CircleDistance(p, c, r)) - size * 0.05f; },
              [=](Vec2 p) {
                // Runs from 0 on the ring's middle line to 1 at either edge, so the alpha falls
                // from 0.95 to 0.45 both ways. At the default 220 px the ring spans radii 77 to
                // 99.
                const float t = Clamp01(std::fabs(CircleDistance(p, c, r)) / (size * 0.05f));
                return RgbaF{1, 1, 1, 0.95f - 0.5f * t};
              });
  // The faint disc ends at the ring's inner edge, so the two do not overlap into a brighter band.
  canvas.Fill([=](Vec2 p) { return CircleDistance(p, c, r - size * 0.05f); },
              RgbaF{1, 1, 1, 0.18f});
  return Finish(canvas, "HintRing");
}

}  // namespace dabble
