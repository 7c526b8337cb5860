#pragma once
// PixelLanes: one pixel as four floats (r, g, b, a) with the few operations the canvas kernels
// need. On x86-64 it is one SSE2 register; elsewhere (or with DABBLE_NO_SIMD) four plain floats.
// Both give the bytes of the scalar colour conversions exactly:
// - byte to float reads a table of ByteToFloat, so it is b / 255 in single precision;
// - float to byte clamps with max/min (a NaN becomes 0, as in FloatToByte), multiplies by 255 and
//   rounds with the SSE conversion, which rounds to nearest even in the default rounding mode,
//   the same as FloatToByte's explicit tie rule on values 0..255.
// Every add, subtract and multiply is one IEEE single-precision operation, lane by lane.
#include <array>
#include <cstdint>
#include <bit>

#include "engine/math/color.h"

#if defined(__SSE2__) && !defined(DABBLE_NO_SIMD)
#include <emmintrin.h>
#define DABBLE_PIXEL_LANES_SSE2 1
#endif

namespace dabble {

// ByteToFloat of every byte value.
inline const std::array<float, 256>& ByteToFloatTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = ByteToFloat(static_cast<uint8_t>(i));
    return t;
  }();
  return table;
}

#ifdef DABBLE_PIXEL_LANES_SSE2

struct PixelLanes {
  __m128 v;

  static PixelLanes Splat(float f) { return {_mm_set1_ps(f)}; }
  static PixelLanes Of(float r, float g, float b, float a) { return {_mm_setr_ps(r, g, b, a)}; }
  static PixelLanes Load(Rgba32 p, const float* lut) {
    return {_mm_setr_ps(lut[p.r], lut[p.g], lut[p.b], lut[p.a])};
  }
  // Every lane set to the alpha lane.
  PixelLanes Alpha() const { return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3))}; }
  // Red, green and blue of this, alpha of `a`.
  PixelLanes WithAlphaOf(PixelLanes a) const {
    const __m128 rgb = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return {_mm_or_ps(_mm_and_ps(rgb, v), _mm_andnot_ps(rgb, a.v))};
  }
  Rgba32 Store() const {
    __m128 c = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128i i = _mm_cvtps_epi32(_mm_mul_ps(c, _mm_set1_ps(255.0f)));
    i = _mm_packs_epi32(i, i);
    i = _mm_packus_epi16(i, i);
    return std::bit_cast<Rgba32>(_mm_cvtsi128_si32(i));
  }
  friend PixelLanes operator+(PixelLanes a, PixelLanes b) { return {_mm_add_ps(a.v, b.v)}; }
  friend PixelLanes operator-(PixelLanes a, PixelLanes b) { return {_mm_sub_ps(a.v, b.v)}; }
  friend PixelLanes operator*(PixelLanes a, PixelLanes b) { return {_mm_mul_ps(a.v, b.v)}; }
};

#else

struct PixelLanes {
  float c[4];

  static PixelLanes Splat(float f) { return {{f, f, f, f}}; }
  static PixelLanes Of(float r, float g, float b, float a) { return {{r, g, b, a}}; }
  static PixelLanes Load(Rgba32 p, const float* lut) {
    return {{lut[p.r], lut[p.g], lut[p.b], lut[p.a]}};
  }
  PixelLanes Alpha() const { return Splat(c[3]); }
  PixelLanes WithAlphaOf(PixelLanes a) const { return {{c[0], c[1], c[2], a.c[3]}}; }
  Rgba32 Store() const {
    return {FloatToByte(c[0]), FloatToByte(c[1]), FloatToByte(c[2]), FloatToByte(c[3])};
  }
  friend PixelLanes operator+(PixelLanes a, PixelLanes b) {
    return {{a.c[0] + b.c[0], a.c[1] + b.c[1], a.c[2] + b.c[2], a.c[3] + b.c[3]}};
  }
  friend PixelLanes operator-(PixelLanes a, PixelLanes b) {
    return {{a.c[0] - b.c[0], a.c[1] - b.c[1], a.c[2] - b.c[2], a.c[3] - b.c[3]}};
  }
  friend PixelLanes operator*(PixelLanes a, PixelLanes b) {
    return {{a.c[0] * b.c[0], a.c[1] * b.c[1], a.c[2] * b.c[2], a.c[3] * b.c[3]}};
  }
};

#endif

}  // namespace dabble
