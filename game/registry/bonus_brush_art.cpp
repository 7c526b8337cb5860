/*
 * Computes two paint patterns pixel by pixel and registers two generators built on them: a square
 * texture and a round swatch. Both check their parameters first and return nullptr after a
 * reported failure, before a texture is allocated. BonusPatternPixel depends on nothing but its
 * arguments, so both pictures come from the same rule and repeat exactly.
 */
#include "game/registry/bonus_brush_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace dabble {
namespace {

constexpr int kMaxSize = 4096;

// Relies on unsigned arithmetic wrapping on overflow. The same pair gives the same value, so all
// pixels of a cell agree on its sparkle without stored state.
uint32_t Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  h ^= h >> 13;
  return h;
}

// Clamps before the cast, which would wrap a value past 255: 1.2 gives 255, 0.5 gives 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

// A soft pastel hue: 0..1 round the colour wheel.
Rgba32 Hue(float h) {
  // The cosines peak a third of a turn apart and repeat every turn, so h may exceed 1. Hue(0) is
  // {255, 131, 131, 255}: green and blue are 0.25 before the lift, 0.5125 after.
  const float r = 0.5f + 0.5f * std::cos(6.2831853f * (h + 0.0f));
  const float g = 0.5f + 0.5f * std::cos(6.2831853f * (h - 1.0f / 3.0f));
  const float b = 0.5f + 0.5f * std::cos(6.2831853f * (h - 2.0f / 3.0f));
  const float lift = 0.35f;  // towards white, so no band paints dark
  return {Byte(lift + (1 - lift) * r), Byte(lift + (1 - lift) * g), Byte(lift + (1 - lift) * b),
          255};
}

// Leaves out unset on failure, so callers must return before using it.
bool ReadPattern(AssetParams& p, BonusPattern& out) {
  const std::string name = p.Value("pattern", std::string("glitter"));
  if (name == "glitter") out = BonusPattern::Glitter;
  else if (name == "rainbow") out = BonusPattern::Rainbow;
  else return p.Fail("\"pattern\" must be glitter or rainbow", "pattern"), false;
  return true;
}

// 0 signals failure; valid sizes start at 8.
int ReadSize(AssetParams& p, const char* key, int fallback) {
  const int n = p.Value(key, fallback);
  if (n < 8 || n > kMaxSize) {
    p.Fail(std::string("\"") + key + "\" must be 8.." + std::to_string(kMaxSize), key);
    return 0;
  }
  return n;
}

}  // namespace

Rgba32 BonusPatternPixel(BonusPattern pattern, int x, int y, int size) {
  if (pattern == BonusPattern::Rainbow) {
    // Three rounds of the wheel up the texture, tilted a little.
    const float v = (static_cast<float>(y) + 0.25f * static_cast<float>(x)) / size;
    return Hue(v * 3.0f);
  }
  // Glitter: one sparkle in every cell (a 64th of the texture), on a grain a shade darker.
  const int cell = std::max(size / 64, 4);
  const int cx = x / cell, cy = y / cell;
  const uint32_t h = Hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy));
  const float sx = cx * cell + static_cast<float>(h % cell);
  const float sy = cy * cell + static_cast<float>((h >> 8) % cell);
  // At size 1024 a cell is 16 pixels and the radius 1, 2 or 3. A sparkle near its cell's edge is
  // cut there, because each pixel tests only its own cell's sparkle.
  const float radius = 1.0f + static_cast<float>((h >> 16) % 3) * cell / 16.0f;
  const float d = std::hypot(x - sx, y - sy);
  const float grain =
      static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) % 24) / 255.0f;
  const float base = 0.66f + grain;
  const float v = d <= radius ? 1.0f : base;
  return {Byte(v), Byte(v), Byte(v), 255};
}

void RegisterBonusBrushArt(AssetTypes& a) {
  a.AddGenerator<Texture2D>("brush.pattern", [](AssetParams& p) -> std::shared_ptr<Texture2D> {
    BonusPattern pattern;
    if (!ReadPattern(p, pattern)) return nullptr;
    const int n = ReadSize(p, "size", 1024);
    if (n == 0) return nullptr;
    auto texture = std::make_shared<Texture2D>(n, n);
    texture->name = "BonusPattern";
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) texture->SetPixel(x, y, BonusPatternPixel(pattern, x, y, n));
    }
    return texture;
  });
  a.AddGenerator<Sprite>("ui.patternSwatch", [](AssetParams& p) -> std::shared_ptr<Sprite> {
    BonusPattern pattern;
    if (!ReadPattern(p, pattern)) return nullptr;
    const Rgba32 tint = p.Value("color", Rgba32{255, 255, 255, 255});
    const int d = ReadSize(p, "diameter", 128);
    if (d == 0) return nullptr;
    auto texture = std::make_shared<Texture2D>(d, d);
    texture->name = "PatternSwatch";
    const float r = d * 0.5f;
    for (int y = 0; y < d; ++y) {
      for (int x = 0; x < d; ++x) {
        const float dist = std::hypot(x + 0.5f - r, y + 0.5f - r);
        // Softens the outermost pixel: with d 128, r is 64, so a distance of 63.5 gives 0.5.
        const float alpha = std::fmin(std::fmax(r - dist, 0.0f), 1.0f);
        // The pattern at four times the texture's scale, so a sparkle reads on a small disc.
        Rgba32 c = BonusPatternPixel(pattern, x * 2, y * 2, d * 8);
        c = {static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
             static_cast<uint8_t>(c.b * tint.b / 255), 255};
        if (dist > r - d * 0.06f) c = {255, 255, 255, 255};  // the rim
        // Must come last, as the tint and the rim both write alpha 255.
        c.a = Byte(alpha);
        texture->SetPixel(x, y, c);
      }
    }
    auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, 100.0f);
    sprite->name = "PatternSwatch";
    return sprite;
  });
}

}  // namespace dabble
