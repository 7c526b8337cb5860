/*
 * Computes the sandbox's textures texel by texel. The body canvas and the heart stencil are
 * defined on the figure: each sample's UV goes through FigureBodyPoint and the shape is tested on
 * the resulting x and y, so it keeps its form when seen from the front. The stripes and the target
 * picture work in plain image coordinates. Belly patch and stencil share kBellyY and so stay
 * centred on each other.
 */
#include "game/sandbox/sandbox_textures.h"

#include <cmath>

#include "game/sandbox/sandbox_meshes.h"

namespace dabble {
namespace {

// Clamps to 0..1, then adds 0.5 so that the truncating cast rounds to nearest: 0.5 gives 127.5 +
// 0.5 = 128.
uint8_t Byte(float value) {
  const float c = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

// Texture coordinate of the centre of texel (x, y).
Vec2 TexelUV(int x, int y, int size) {
  return {(static_cast<float>(x) + 0.5f) / static_cast<float>(size),
          (static_cast<float>(y) + 0.5f) / static_cast<float>(size)};
}

float SmoothStep(float edge0, float edge1, float x) {
  // The edges must differ, since their distance is the divisor. Halfway between them t = 0.5 gives
  // 0.25 * 2 = 0.5.
  const float t = std::fmin(1.0f, std::fmax(0.0f, (x - edge0) / (edge1 - edge0)));
  return t * t * (3.0f - 2.0f * t);
}

// Inside the classic implicit heart (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, about 2.3 wide and 2.2 tall.
bool InHeart(float x, float y) {
  // The second term makes the lobes: (0, 1.1) has q = 0.21 and nothing to subtract, so it is
  // outside, while (0.5, 1.1) has q^3 of about 0.10 less 0.33 and is inside.
  const float q = x * x + y * y - 1.0f;
  return q * q * q - x * x * y * y * y <= 0.0f;
}

// The belly patch and the heart sit on the front of the body around this height.
constexpr float kBellyY = 0.62f;

}  // namespace

std::shared_ptr<Texture2D> MakeBodyCanvasTexture(int size) {
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->name = "SandboxBodyCanvas";
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The back of the body has points with the same x and y, so the test on z keeps the patch
      // off it. The oval is full up to 0.9 of its radius and fades out by 1.0.
      const Vec3 p = FigureBodyPoint(TexelUV(x, y, size));
      // Belly: an oval on the front half.
      const float belly =
          p.z < 0.0f
              ? 1.0f - SmoothStep(0.9f, 1.0f, std::hypot(p.x / 0.42f, (p.y - kBellyY) / 0.38f))
              : 0.0f;
      const float r = 0.96f + 0.03f * belly, g = 0.90f + 0.06f * belly, b = 0.80f + 0.12f * belly;
      texture->SetPixel(x, y, {Byte(r), Byte(g), Byte(b), 255});
    }
  }
  return texture;
}

std::shared_ptr<Texture2D> MakeStripePattern(int size) {
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->name = "SandboxStripes";
  // At least 2, so that period / 2 below is never a zero divisor. Size 1024 gives period 64, with
  // bands 32 steps of x + y wide.
  const int period = size / 16 > 2 ? size / 16 : 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool light = ((x + y) / (period / 2)) % 2 == 0;
      const uint8_t v = light ? 255 : 150;
      texture->SetPixel(x, y, {v, v, v, 255});
    }
  }
  return texture;
}

std::shared_ptr<Texture2D> MakeHeartStencil(int size) {
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->name = "SandboxHeartStencil";
  constexpr float kScale = 0.28f;  // world units per heart unit: about 0.64 x 0.62
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // 2 x 2 samples per texel for a soft rim.
      int hits = 0;
      for (int sy = 0; sy < 2; ++sy) {
        for (int sx = 0; sx < 2; ++sx) {
          const Vec2 uv((static_cast<float>(x) + 0.25f + 0.5f * sx) / static_cast<float>(size),
                        (static_cast<float>(y) + 0.25f + 0.5f * sy) / static_cast<float>(size));
          const Vec3 p = FigureBodyPoint(uv);
          if (p.z < 0.0f && InHeart(p.x / kScale, (p.y - kBellyY) / kScale)) ++hits;
        }
      }
      // Multiplying before dividing keeps the steps even and the top exact: 0 to 4 hits give 0,
      // 63, 127, 191 and 255.
      texture->SetPixel(x, y, {static_cast<uint8_t>(hits * 255 / 4), 0, 0, 255});
    }
  }
  return texture;
}

std::shared_ptr<Texture2D> MakeTargetPicture(int size) {
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->name = "SandboxTargetPicture";
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float px = (static_cast<float>(x) + 0.5f - half) / half;
      const float py = (static_cast<float>(y) + 0.5f - half) / half;
      Rgba32 c{0, 0, 0, 0};
      if (px * px + py * py <= 1.0f) c = {245, 230, 205, 255};
      // Tested after the disc so the heart covers it. The factor 1.6 shrinks the heart to about
      // 1.15 / 1.6 = 0.72 of the disc's radius on each side.
      if (InHeart(px * 1.6f, py * 1.6f)) c = {230, 60, 70, 255};
      texture->SetPixel(x, y, c);
    }
  }
  return texture;
}

}  // namespace dabble
