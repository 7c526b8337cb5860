#include "engine/math/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace dabble {
namespace {

// A fixed permutation of 0..255 (a seeded Fisher-Yates shuffle), doubled to skip index wrapping.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint64_t s = 0x9E3779B97F4A7C15ull;
  for (int i = 255; i > 0; --i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    const int j = static_cast<int>(s % static_cast<uint64_t>(i + 1));
    const uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  std::array<uint8_t, 512> d{};
  for (int i = 0; i < 512; ++i) d[i] = p[i & 255];
  return d;
}

constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// One of eight gradients: the four diagonals (+-1, +-1) and the four axes.
float Grad(uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Lattice cell index modulo 256 of an integral float, without overflow for large values.
int Cell(float integral) {
  int c = static_cast<int>(std::fmod(integral, 256.0f));
  return c < 0 ? c + 256 : c;
}

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int xi = Cell(fx);
  const int yi = Cell(fy);
  const float dx = x - fx;
  const float dy = y - fy;
  const float u = Fade(dx);
  const float v = Fade(dy);
  const int a = kPerm[xi] + yi;
  const int b = kPerm[xi + 1] + yi;
  const float n0 = Mix(Grad(kPerm[a], dx, dy), Grad(kPerm[b], dx - 1.0f, dy), u);
  const float n1 =
      Mix(Grad(kPerm[a + 1], dx, dy - 1.0f), Grad(kPerm[b + 1], dx - 1.0f, dy - 1.0f), u);
  const float n = Mix(n0, n1, v);
  // n lies in -1..1 for these gradients.
  const float r = 0.5f + 0.5f * n;
  return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

}  // namespace dabble
