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

// Every lane f (a plain copy: 0 + f would be an add the compiler must keep, for f = -0).
inline F4 Splat(float f) { return F4{f, f, f, f}; }

inline U4 LoadPixels(const Rgba32* p) {
  U4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void StorePixels(Rgba32* p, U4 v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }

// 2^24 * b / 255 from lanes holding a byte b.
inline F4 Scaled(U4 b) {
  const I4 x = __builtin_convertvector(b * 0x010101u, I4);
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

// As in the x86 fill (canvas_kernels_x86.cpp): the lines far ahead are asked for whether or not
// the stencil skips the pixels here, so the prefetcher does not stall at a shape's edges.
constexpr size_t kPrefetchAhead = 1024;  // pixels: 4 KiB

inline void PrefetchFill(const Rgba32* pattern, const Rgba32* pixels, size_t i, size_t n) {
  if (i + kPrefetchAhead >= n) return;
  __builtin_prefetch(pixels + i + kPrefetchAhead);
  if (pattern) __builtin_prefetch(pattern + i + kPrefetchAhead);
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
    PrefetchFill(kPattern ? pattern : nullptr, pixels, i, n);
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

// b / 255 from lanes holding a byte b, with one conversion and no multiply: Scaled's float has
// an exponent 24 above that of b / 255, and taking 24 off the exponent field is exact while the
// result stays a normal float, as it does for every b > 0 (b / 255 >= 2^-8); 0 stays 0.
template <int c>
inline F4 Unit(U4 px) {
  const U4 b = (px >> (8 * c)) & 0xffu;
  const I4 x = __builtin_convertvector(b * 0x010101u, I4);
  const F4 f = __builtin_convertvector(x, F4);
  I4 bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits += (x > 0) & (1 - (24 << 23));  // true lanes are -1: plus one ulp, minus 24 in the exponent
  F4 out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

// FloatToByte lane by lane, for lanes that are not NaN, with one add as the only float step after
// the multiply: v * 255 + 2^23 is FloatToByte's rounding add, and for v in 0..1 the sum lies in
// 2^23 .. 2^23 + 255, where the float's bits are those of 2^23 plus the rounded integer. A v
// below 0 gives a sum at most 2^23 (bits at most 2^23's, or negative as integers for a negative
// sum) and a v above 1 a sum of at least 2^23 + 255, so clamping the bits as signed integers to
// that span is FloatToByte's clamp of v to 0..1.
inline U4 UnitToByte(F4 v) {
  const F4 y = v * 255.0f + 0x1p23f;
  I4 bits;
  std::memcpy(&bits, &y, sizeof bits);
  const I4 lo = I4{} + 0x4b000000, hi = lo + 255;
  bits = bits > lo ? bits : lo;
  bits = bits < hi ? bits : hi;
  return __builtin_convertvector(bits - lo, U4);
}

// Whether all four bytes at `p` equal `value`.
inline bool AllFour(const uint8_t* p, uint32_t value) {
  uint32_t four;
  std::memcpy(&four, p, sizeof four);
  return four == value * 0x01010101u;
}

// The stamp's write on four pixels from pixel k on, with alphas in 0..1. Then a = brush alpha *
// alpha lies in 0..1 too (a product of two such floats rounds to at most 1), so the clamp of a
// is a itself and every value below is finite: no NaN reaches UnitToByte. False when the
// stencil leaves all four pixels as they are.
// Inlined into its loop, where the brush's lanes stay in registers.
template <bool kPattern, bool kStencil>
[[gnu::always_inline]] inline bool StampGroup(RgbaF color, const float* alpha,
                                              const Rgba32* pattern, const uint8_t* stencil,
                                              const Rgba32* pixels, size_t k, U4& out) {
  // p + (out - p) * 0 is p, whose byte is the pixel's own.
  if (kStencil && AllFour(stencil + k, 0)) return false;
  const F4 one = Splat(1.0f);
  F4 al;
  std::memcpy(&al, alpha + k, sizeof al);
  F4 br = Splat(color.r), bg = Splat(color.g), bb = Splat(color.b), ba = Splat(color.a);
  if constexpr (kPattern) {
    // The pattern tints the brush, alpha included, before it blends.
    const U4 pt = LoadPixels(pattern + k);
    br *= Unit<0>(pt);
    bg *= Unit<1>(pt);
    bb *= Unit<2>(pt);
    ba *= Unit<3>(pt);
  }
  const F4 a = ba * al;  // also the write's strength t: clamping it changes nothing
  const U4 px = LoadPixels(pixels + k);
  const F4 pr = Unit<0>(px), pg = Unit<1>(px), pb = Unit<2>(px), pa = Unit<3>(px);
  const F4 la = Mix(pa, a, a);
  const F4 rest = one - la;
  F4 outR = Mix(pr, br, a) * la + pr * rest;
  F4 outG = Mix(pg, bg, a) * la + pg * rest;
  F4 outB = Mix(pb, bb, a) * la + pb * rest;
  F4 outA = pa + la;
  if (kStencil && AllFour(stencil + k, 255)) {
    // Times 1 is exact: the move toward the written pixel keeps its add and subtract only.
    outR = pr + (outR - pr);
    outG = pg + (outG - pg);
    outB = pb + (outB - pb);
    outA = pa + (outA - pa);
  } else if constexpr (kStencil) {
    B4 s4;
    std::memcpy(&s4, stencil + k, sizeof s4);
    const F4 s = Unit<0>(__builtin_convertvector(s4, U4));
    outR = Mix(pr, outR, s);
    outG = Mix(pg, outG, s);
    outB = Mix(pb, outB, s);
    outA = Mix(pa, outA, s);
  }
  out = Pack(UnitToByte(outR), UnitToByte(outG), UnitToByte(outB), UnitToByte(outA));
  return true;
}

// A row of at least four pixels is done whole: the last, partial group is the four pixels that
// end the row, worked out before the groups before it change any of them, of which only those
// past the whole groups are stored.
template <bool kPattern, bool kStencil>
size_t Stamp4(RgbaF color, const float* alpha, const Rgba32* pattern, const uint8_t* stencil,
              Rgba32* pixels, size_t n) {
  if (n < 4) return 0;
  const size_t end = n & ~size_t{3};
  U4 tail;
  const bool hasTail = end < n && StampGroup<kPattern, kStencil>(color, alpha, pattern, stencil,
                                                                 pixels, n - 4, tail);
  for (size_t k = 0; k < end; k += 4) {
    U4 out;
    if (StampGroup<kPattern, kStencil>(color, alpha, pattern, stencil, pixels, k, out)) {
      StorePixels(pixels + k, out);
    }
  }
  if (hasTail) {
    for (size_t j = end; j < n; ++j) {
      const uint32_t lane = tail[j - (n - 4)];
      std::memcpy(static_cast<void*>(pixels + j), &lane, sizeof lane);
    }
  }
  return n;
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

size_t UnitsToBytes(const float* v, uint8_t* bytes, size_t n) {
  const size_t end = n & ~size_t{3};
  for (size_t k = 0; k < end; k += 4) {
    F4 lanes;
    std::memcpy(&lanes, v + k, sizeof lanes);
    const B4 out = __builtin_convertvector(UnitToByte(lanes), B4);
    std::memcpy(bytes + k, &out, sizeof out);
  }
  return end;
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
