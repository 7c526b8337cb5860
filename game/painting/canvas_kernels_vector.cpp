#include "game/painting/canvas_kernels_vector.h"

#include <cstring>

// The same arithmetic as the x86 forms (canvas_kernels_x86.cpp explains why it is exact), in
// operations every target has:
// - byte to float: x = b * 0x010101 converts exactly, and 2^24 * b / 255 is the float after it
//   for b > 0, so the bits of x plus one (0 stays 0);
// - every channel is carried as 2^24 (products 2^48) times its true value, and the scale comes off
//   in the one multiply by 255 * 2^-24 (2^-48) before rounding;
// - float to byte: the clamp to 0..255 comes first (NaN fails both tests and becomes 0), then
//   (y + 2^23) - 2^23 rounds y half to even in the default rounding mode, which makes the
//   truncating conversion to integer exact.
// -ffp-contract=off keeps each operation a single IEEE operation (no fused multiply-add).

namespace dabble::vec {

namespace {

// Four lanes: one 128-bit register on every target that has vectors.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
typedef uint32_t U4 __attribute__((vector_size(16)));
typedef uint8_t B4 __attribute__((vector_size(4)));

constexpr float kUnscale24 = 0x1p-24f;
constexpr float kToByte24 = 255.0f * 0x1p-24f;
constexpr float kToByte48 = 255.0f * 0x1p-48f;

inline U4 LoadPixels(const Rgba32* p) {
  U4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void StorePixels(Rgba32* p, U4 v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }

// 2^24 * b / 255 from lanes holding a byte b.
inline F4 Scaled(U4 b) {
  const I4 x = __builtin_convertvector(b | (b << 8) | (b << 16), I4);
  const F4 f = __builtin_convertvector(x, F4);
  I4 bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits -= (x > 0);  // true lanes are -1
  F4 out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

template <int c>
inline F4 Channel(U4 px) {
  return Scaled((px >> (8 * c)) & 0xffu);
}

// The byte of y * k (y scaled, k = 255 times the inverse scale) in each lane.
inline U4 ToByte(F4 y, float k) {
  const F4 zero = {}, top = zero + 255.0f, magic = zero + 0x1p23f;
  y *= k;
  y = y > zero ? y : zero;
  y = y < top ? y : top;
  y = (y + magic) - magic;
  return __builtin_convertvector(__builtin_convertvector(y, I4), U4);
}

inline U4 Pack(U4 r, U4 g, U4 b, U4 a) { return r | (g << 8) | (b << 16) | (a << 24); }

inline F4 Mix(F4 p, F4 b, F4 s) { return p + (b - p) * s; }

template <bool kPattern>
size_t Fill4(RgbaF color, const Rgba32* pattern, const uint8_t* stencil, Rgba32* pixels, size_t n) {
  // With a pattern b = color * m, i.e. color * (2^24 m); without, b is the scaled colour.
  const float k = kPattern ? 1.0f : 0x1p24f;
  const F4 zero = {};
  const F4 cr = zero + color.r * k, cg = zero + color.g * k;
  const F4 cb = zero + color.b * k, ca = zero + color.a * k;
  const size_t end = n & ~size_t{3};
  for (size_t i = 0; i < end; i += 4) {
    uint32_t any;
    std::memcpy(&any, stencil + i, sizeof any);
    if (any == 0) continue;  // p + (b - p) * 0 is p again
    B4 s4;
    std::memcpy(&s4, stencil + i, sizeof s4);
    const F4 s = Scaled(__builtin_convertvector(s4, U4)) * kUnscale24;
    const U4 px = LoadPixels(pixels + i);
    F4 br = cr, bg = cg, bb = cb, ba = ca;
    if constexpr (kPattern) {
      const U4 pt = LoadPixels(pattern + i);
      br = cr * Channel<0>(pt);
      bg = cg * Channel<1>(pt);
      bb = cb * Channel<2>(pt);
      ba = ca * Channel<3>(pt);
    }
    StorePixels(pixels + i, Pack(ToByte(Mix(Channel<0>(px), br, s), kToByte24),
                                 ToByte(Mix(Channel<1>(px), bg, s), kToByte24),
                                 ToByte(Mix(Channel<2>(px), bb, s), kToByte24),
                                 ToByte(Mix(Channel<3>(px), ba, s), kToByte24)));
  }
  return end;
}

inline F4 Over(F4 oc, F4 pc, F4 oa, F4 rest) { return oc * oa + pc * rest; }

// b / 255 from lanes holding a byte b: the scaled value times 2^-24 (exact, a power of two).
template <int c>
inline F4 Unit(U4 px) {
  return Channel<c>(px) * kUnscale24;
}

// Clamp01 lane by lane (a NaN stays NaN, as in the scalar form).
inline F4 Clamp01(F4 t) {
  const F4 zero = {}, one = zero + 1.0f;
  t = t < zero ? zero : t;
  return t > one ? one : t;
}

// FloatToByte lane by lane, in its own steps.
inline U4 UnitToByte(F4 v) {
  const F4 zero = {}, one = zero + 1.0f, magic = zero + 0x1p23f;
  v = zero < v ? v : zero;  // NaN fails the test: 0
  v = v < one ? v : one;
  v = (v * 255.0f + magic) - magic;
  return __builtin_convertvector(__builtin_convertvector(v, I4), U4);
}

template <bool kPattern, bool kStencil>
size_t Stamp4(RgbaF color, const float* alpha, const Rgba32* pattern, const uint8_t* stencil,
              Rgba32* pixels, size_t n) {
  const F4 zero = {}, one = zero + 1.0f;
  const F4 cr = zero + color.r, cg = zero + color.g, cb = zero + color.b, ca = zero + color.a;
  const size_t end = n & ~size_t{3};
  for (size_t k = 0; k < end; k += 4) {
    F4 al;
    std::memcpy(&al, alpha + k, sizeof al);
    F4 br = cr, bg = cg, bb = cb, ba = ca;
    if constexpr (kPattern) {
      // The pattern tints the brush, alpha included, before it blends.
      const U4 pt = LoadPixels(pattern + k);
      br = cr * Unit<0>(pt);
      bg = cg * Unit<1>(pt);
      bb = cb * Unit<2>(pt);
      ba = ca * Unit<3>(pt);
    }
    const F4 a = ba * al;
    const F4 t = Clamp01(a);
    const U4 px = LoadPixels(pixels + k);
    const F4 pr = Unit<0>(px), pg = Unit<1>(px), pb = Unit<2>(px), pa = Unit<3>(px);
    const F4 la = Mix(pa, a, t);
    const F4 rest = one - la;
    F4 outR = Mix(pr, br, t) * la + pr * rest;
    F4 outG = Mix(pg, bg, t) * la + pg * rest;
    F4 outB = Mix(pb, bb, t) * la + pb * rest;
    F4 outA = pa + la;
    if constexpr (kStencil) {
      B4 s4;
      std::memcpy(&s4, stencil + k, sizeof s4);
      const F4 s = Scaled(__builtin_convertvector(s4, U4)) * kUnscale24;
      outR = Mix(pr, outR, s);
      outG = Mix(pg, outG, s);
      outB = Mix(pb, outB, s);
      outA = Mix(pa, outA, s);
    }
    StorePixels(pixels + k,
                Pack(UnitToByte(outR), UnitToByte(outG), UnitToByte(outB), UnitToByte(outA)));
  }
  return end;
}

// Whether every lane of `v` is zero.
inline bool AllZero(U4 v) {
  uint32_t any = 0;
  for (int j = 0; j < 4; ++j) any |= v[j];
  return any == 0;
}

}  // namespace

size_t FillThroughStencil(RgbaF color, const Rgba32* pattern, const uint8_t* stencil,
                          Rgba32* pixels, size_t n) {
  return pattern ? Fill4<true>(color, pattern, stencil, pixels, n)
                 : Fill4<false>(color, pattern, stencil, pixels, n);
}

size_t StampRow(RgbaF color, const float* alpha, const Rgba32* pattern, const uint8_t* stencil,
                Rgba32* pixels, size_t n) {
  if (pattern) {
    return stencil ? Stamp4<true, true>(color, alpha, pattern, stencil, pixels, n)
                   : Stamp4<true, false>(color, alpha, pattern, stencil, pixels, n);
  }
  return stencil ? Stamp4<false, true>(color, alpha, pattern, stencil, pixels, n)
                 : Stamp4<false, false>(color, alpha, pattern, stencil, pixels, n);
}

size_t BakeOverlay(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup,
                   size_t n) {
  const F4 one = F4{} + 0x1p24f;
  const U4 alphaBits = U4{} + 0xff000000u;
  const size_t end = n & ~size_t{3};
  for (size_t i = 0; i < end; i += 4) {
    const U4 o = LoadPixels(over + i);
    const U4 oAlpha = o & alphaBits;
    U4 out;
    if (AllZero(oAlpha)) {
      out = LoadPixels(source + i);  // o * 0 + p * 1 is p
    } else if (AllZero(oAlpha ^ alphaBits)) {
      out = o;  // o * 1 + p * 0 is o; p.alpha + 1 clamps to 1
    } else {
      const U4 p = LoadPixels(source + i);
      const F4 oa = Channel<3>(o);
      const F4 rest = one - oa;
      out = Pack(ToByte(Over(Channel<0>(o), Channel<0>(p), oa, rest), kToByte48),
                 ToByte(Over(Channel<1>(o), Channel<1>(p), oa, rest), kToByte48),
                 ToByte(Over(Channel<2>(o), Channel<2>(p), oa, rest), kToByte48),
                 ToByte(Channel<3>(p) + oa, kToByte24));
    }
    StorePixels(pixels + i, out);
    StorePixels(backup + i, out);
  }
  return end;
}

}  // namespace dabble::vec
