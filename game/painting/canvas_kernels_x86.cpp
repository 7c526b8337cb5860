#include "game/painting/canvas_kernels_x86.h"

#ifdef DABBLE_CANVAS_KERNELS_X86

#include <immintrin.h>

#include <cstring>

// How the vector forms stay byte-exact with the plain float formulas:
//
// Byte to float. For a byte b, x = b * 0x010101 is exact in float, and 2^24 * (b / 255) =
// x * (1 + 2^-24 + 2^-48 + ...) lies strictly between x + ulp(x) / 2 and x + ulp(x) for b > 0
// (b = 255 reaches 2^24 = x + ulp(x) exactly), so it rounds to the float after x: the bits of x
// plus one (the carry into the exponent is right too). The tests run every byte value through
// every path.
//
// Scaled values. Every channel is carried as 2^24 (products 2^48) times its true value. Scaling by
// a power of two commutes with IEEE rounding while nothing leaves the normal range (no value here
// comes near it), so each add, subtract and multiply gives 2^24 times the result of the same
// operation on the true values, in the order of the plain formula. The scale is taken off in the
// one multiply by 255 * 2^-24 (or 2^-48) before rounding, which is the same real product as
// value * 255.
//
// Float to byte. _mm_cvtps_epi32 rounds half to even in the default rounding mode. The signed
// then unsigned saturating packs clamp to 0..255 afterwards, which is the clamp to 0..1 done
// first: a negative value gives a negative integer, a value above 1 gives more than 255, and NaN
// gives INT_MIN (so 0). Only values beyond 2^31 / 255 would go wrong, and every value of these
// kernels stays within 0..2.

namespace dabble::x86 {

namespace {

constexpr float kUnscale24 = 0x1p-24f;
constexpr float kToByte24 = 255.0f * 0x1p-24f;
constexpr float kToByte48 = 255.0f * 0x1p-48f;

// The fill skips pixels under a zero stencil, which stalls the hardware prefetcher at every
// authored shape's edge: it restarts on the far side of the gap with the lines not yet there.
// Asking for the pixel and pattern lines this far ahead, skipped or not, keeps them coming (a
// dinosaur level's stencil filled from cold caches: about 2.2x its memory floor without, 1.0x
// with).
constexpr size_t kPrefetchAhead = 1024;  // pixels: 4 KiB

inline void PrefetchFill(const Rgba32* pattern, const Rgba32* pixels, size_t i, size_t n) {
  if (i + kPrefetchAhead >= n) return;
  _mm_prefetch(reinterpret_cast<const char*>(pixels + i + kPrefetchAhead), _MM_HINT_T0);
  if (pattern) {
    _mm_prefetch(reinterpret_cast<const char*>(pattern + i + kPrefetchAhead), _MM_HINT_T0);
  }
}

// ---- SSE2: four pixels ----

// 2^24 * b / 255 from lanes x = b * 0x010101.
inline __m128 Scaled4(__m128i x) {
  const __m128i f = _mm_castps_si128(_mm_cvtepi32_ps(x));
  return _mm_castsi128_ps(_mm_sub_epi32(f, _mm_cmpgt_epi32(x, _mm_setzero_si128())));
}

// Lanes b * 0x010101 from lanes holding a byte b.
inline __m128i Spread4(__m128i b) {
  return _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(b, 8)), _mm_slli_epi32(b, 16));
}

// Channel c (0 red .. 3 alpha) of four packed pixels, scaled.
template <int c>
inline __m128 Channel4(__m128i px) {
  __m128i b = _mm_srli_epi32(px, 8 * c);
  if constexpr (c < 3) b = _mm_and_si128(b, _mm_set1_epi32(0xff));
  return Scaled4(Spread4(b));
}

// Four packed pixels from their channels times `k` (alpha times `kAlpha`), which takes the scale
// off and multiplies by 255.
inline __m128i Pack4(__m128 r, __m128 g, __m128 b, __m128 a, __m128 k, __m128 kAlpha) {
  const __m128i ri = _mm_cvtps_epi32(_mm_mul_ps(r, k));
  const __m128i gi = _mm_cvtps_epi32(_mm_mul_ps(g, k));
  const __m128i bi = _mm_cvtps_epi32(_mm_mul_ps(b, k));
  const __m128i ai = _mm_cvtps_epi32(_mm_mul_ps(a, kAlpha));
  // Bytes r0..r3 b0..b3 g0..g3 a0..a3, then interleaved to r g b a per pixel.
  const __m128i x = _mm_packus_epi16(_mm_packs_epi32(ri, bi), _mm_packs_epi32(gi, ai));
  const __m128i y = _mm_unpacklo_epi8(x, _mm_unpackhi_epi64(x, x));
  return _mm_unpacklo_epi16(y, _mm_unpackhi_epi64(y, y));
}

template <bool kPattern>
size_t Fill4(RgbaF color, const Rgba32* pattern, const uint8_t* stencil, Rgba32* pixels, size_t n) {
  const __m128 unscale = _mm_set1_ps(kUnscale24), toByte = _mm_set1_ps(kToByte24);
  // With a pattern b = color * m, i.e. scaled color * (2^24 m); without, b is the scaled color.
  const float k = kPattern ? 1.0f : 0x1p24f;
  const __m128 cr = _mm_set1_ps(color.r * k), cg = _mm_set1_ps(color.g * k);
  const __m128 cb = _mm_set1_ps(color.b * k), ca = _mm_set1_ps(color.a * k);
  const size_t end = n & ~size_t{3};
  for (size_t i = 0; i < end; i += 4) {
    PrefetchFill(kPattern ? pattern : nullptr, pixels, i, n);
    uint32_t s8;
    std::memcpy(&s8, stencil + i, 4);
    if (s8 == 0) continue;
    const __m128i z = _mm_setzero_si128();
    const __m128i sb =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s8)), z), z);
    const __m128 s = _mm_mul_ps(Scaled4(Spread4(sb)), unscale);
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    __m128 br = cr, bg = cg, bb = cb, ba = ca;
    if constexpr (kPattern) {
      const __m128i pt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + i));
      br = _mm_mul_ps(cr, Channel4<0>(pt));
      bg = _mm_mul_ps(cg, Channel4<1>(pt));
      bb = _mm_mul_ps(cb, Channel4<2>(pt));
      ba = _mm_mul_ps(ca, Channel4<3>(pt));
    }
    auto mix = [&](__m128 p, __m128 b) { return _mm_add_ps(p, _mm_mul_ps(_mm_sub_ps(b, p), s)); };
    const __m128i out = Pack4(mix(Channel4<0>(px), br), mix(Channel4<1>(px), bg),
                              mix(Channel4<2>(px), bb), mix(Channel4<3>(px), ba), toByte, toByte);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), out);
  }
  return end;
}

size_t Bake4(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup, size_t n) {
  const __m128 one = _mm_set1_ps(0x1p24f);
  const __m128 toByte48 = _mm_set1_ps(kToByte48), toByte24 = _mm_set1_ps(kToByte24);
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const size_t end = n & ~size_t{3};
  for (size_t i = 0; i < end; i += 4) {
    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i));
    const __m128i oAlpha = _mm_and_si128(o, alphaBits);
    __m128i out;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(oAlpha, _mm_setzero_si128())) == 0xffff) {
      out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));  // o * 0 + p * 1 is p
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(oAlpha, alphaBits)) == 0xffff) {
      out = o;  // o * 1 + p * 0 is o; p.alpha + 1 clamps to 1
    } else {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
      const __m128 oa = Channel4<3>(o);
      const __m128 rest = _mm_sub_ps(one, oa);
      auto blend = [&](__m128 oc, __m128 pc) {
        return _mm_add_ps(_mm_mul_ps(oc, oa), _mm_mul_ps(pc, rest));
      };
      out = Pack4(blend(Channel4<0>(o), Channel4<0>(p)), blend(Channel4<1>(o), Channel4<1>(p)),
                  blend(Channel4<2>(o), Channel4<2>(p)), _mm_add_ps(Channel4<3>(p), oa), toByte48,
                  toByte24);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), out);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(backup + i), out);
  }
  return end;
}

// ---- AVX2: eight pixels ----

// Sets "denormals are zero" in the SSE control register for its lifetime (the rest of the
// register, rounding mode included, stays as it is) and puts the old value back.
class ZeroSubnormals {
 public:
  ZeroSubnormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kDenormalsAreZero); }
  ~ZeroSubnormals() { _mm_setcsr(saved_); }
  ZeroSubnormals(const ZeroSubnormals&) = delete;
  ZeroSubnormals& operator=(const ZeroSubnormals&) = delete;

 private:
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved_;
};

#define DABBLE_AVX2 __attribute__((target("avx2")))

// Byte-shuffle masks that put byte c of each pixel into bytes 0..2 of its lane (b * 0x010101).
alignas(32) constexpr int8_t kSpreadMask[4][32] = {
#define DABBLE_SPREAD(c)                                                                          \
  {                                                                                               \
    c, c, c, -1, c + 4, c + 4, c + 4, -1, c + 8, c + 8, c + 8, -1, c + 12, c + 12, c + 12, -1, c, \
        c, c, -1, c + 4, c + 4, c + 4, -1, c + 8, c + 8, c + 8, -1, c + 12, c + 12, c + 12, -1    \
  }
    DABBLE_SPREAD(0), DABBLE_SPREAD(1), DABBLE_SPREAD(2), DABBLE_SPREAD(3)
#undef DABBLE_SPREAD
};
// Eight stencil bytes (in both halves) to b * 0x010101 per lane.
alignas(32) constexpr int8_t kStencilMask[32] = {0,  0,  0, -1, 1,  1,  1, -1, 2,  2, 2,
                                                 -1, 3,  3, 3,  -1, 4,  4, 4,  -1, 5, 5,
                                                 5,  -1, 6, 6,  6,  -1, 7, 7,  7,  -1};
// r0..r3 g0..g3 b0..b3 a0..a3 (per half) to r g b a per pixel.
alignas(32) constexpr int8_t kInterleaveMask[32] = {0,  4,  8, 12, 1,  5,  9, 13, 2,  6, 10,
                                                    14, 3,  7, 11, 15, 0,  4, 8,  12, 1, 5,
                                                    9,  13, 2, 6,  10, 14, 3, 7,  11, 15};

DABBLE_AVX2 inline __m256i LoadMask(const int8_t* m) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}

// As Scaled4, one step cheaper: the bits of x plus one even for x = 0, where that gives the
// smallest subnormal, which reads as 0 under ZeroSubnormals (no true value comes near that range).
DABBLE_AVX2 inline __m256 Scaled8(__m256i x) {
  const __m256i f = _mm256_castps_si256(_mm256_cvtepi32_ps(x));
  return _mm256_castsi256_ps(_mm256_add_epi32(f, _mm256_set1_epi32(1)));
}

DABBLE_AVX2 inline __m256i Pack8(__m256 r, __m256 g, __m256 b, __m256 a, __m256 k, __m256 kAlpha,
                                 __m256i interleave) {
  const __m256i ri = _mm256_cvtps_epi32(_mm256_mul_ps(r, k));
  const __m256i gi = _mm256_cvtps_epi32(_mm256_mul_ps(g, k));
  const __m256i bi = _mm256_cvtps_epi32(_mm256_mul_ps(b, k));
  const __m256i ai = _mm256_cvtps_epi32(_mm256_mul_ps(a, kAlpha));
  const __m256i x = _mm256_packus_epi16(_mm256_packs_epi32(ri, gi), _mm256_packs_epi32(bi, ai));
  return _mm256_shuffle_epi8(x, interleave);
}

DABBLE_AVX2 inline __m256 Mix8(__m256 p, __m256 b, __m256 s) {
  return _mm256_add_ps(p, _mm256_mul_ps(_mm256_sub_ps(b, p), s));
}

template <bool kPattern>
DABBLE_AVX2 size_t Fill8(RgbaF color, const Rgba32* pattern, const uint8_t* stencil, Rgba32* pixels,
                         size_t n) {
  const __m256 unscale = _mm256_set1_ps(kUnscale24), toByte = _mm256_set1_ps(kToByte24);
  const float k = kPattern ? 1.0f : 0x1p24f;
  const __m256 cr = _mm256_set1_ps(color.r * k), cg = _mm256_set1_ps(color.g * k);
  const __m256 cb = _mm256_set1_ps(color.b * k), ca = _mm256_set1_ps(color.a * k);
  const __m256i m0 = LoadMask(kSpreadMask[0]), m1 = LoadMask(kSpreadMask[1]);
  const __m256i m2 = LoadMask(kSpreadMask[2]), m3 = LoadMask(kSpreadMask[3]);
  const __m256i ms = LoadMask(kStencilMask), interleave = LoadMask(kInterleaveMask);
  const size_t end = n & ~size_t{7};
  for (size_t i = 0; i < end; i += 8) {
    PrefetchFill(kPattern ? pattern : nullptr, pixels, i, n);
    long long s8;
    std::memcpy(&s8, stencil + i, 8);
    if (s8 == 0) continue;
    const __m256i sb = _mm256_shuffle_epi8(_mm256_set1_epi64x(s8), ms);
    const __m256 s = _mm256_mul_ps(Scaled8(sb), unscale);
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
    __m256 br = cr, bg = cg, bb = cb, ba = ca;
    if constexpr (kPattern) {
      const __m256i pt = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern + i));
      br = _mm256_mul_ps(cr, Scaled8(_mm256_shuffle_epi8(pt, m0)));
      bg = _mm256_mul_ps(cg, Scaled8(_mm256_shuffle_epi8(pt, m1)));
      bb = _mm256_mul_ps(cb, Scaled8(_mm256_shuffle_epi8(pt, m2)));
      ba = _mm256_mul_ps(ca, Scaled8(_mm256_shuffle_epi8(pt, m3)));
    }
    const __m256i out =
        Pack8(Mix8(Scaled8(_mm256_shuffle_epi8(px, m0)), br, s),
              Mix8(Scaled8(_mm256_shuffle_epi8(px, m1)), bg, s),
              Mix8(Scaled8(_mm256_shuffle_epi8(px, m2)), bb, s),
              Mix8(Scaled8(_mm256_shuffle_epi8(px, m3)), ba, s), toByte, toByte, interleave);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), out);
  }
  return end;
}

DABBLE_AVX2 inline __m256 Over8(__m256 oc, __m256 pc, __m256 oa, __m256 rest) {
  return _mm256_add_ps(_mm256_mul_ps(oc, oa), _mm256_mul_ps(pc, rest));
}

DABBLE_AVX2 size_t Bake8(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup,
                         size_t n) {
  const __m256 one = _mm256_set1_ps(0x1p24f);
  const __m256 toByte48 = _mm256_set1_ps(kToByte48), toByte24 = _mm256_set1_ps(kToByte24);
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i m0 = LoadMask(kSpreadMask[0]), m1 = LoadMask(kSpreadMask[1]);
  const __m256i m2 = LoadMask(kSpreadMask[2]), m3 = LoadMask(kSpreadMask[3]);
  const __m256i interleave = LoadMask(kInterleaveMask);
  const size_t end = n & ~size_t{7};
  for (size_t i = 0; i < end; i += 8) {
    const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i));
    __m256i out;
    if (_mm256_testz_si256(o, alphaBits)) {
      out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    } else if (_mm256_testc_si256(o, alphaBits)) {
      out = o;
    } else {
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
      const __m256 oa = Scaled8(_mm256_shuffle_epi8(o, m3));
      const __m256 rest = _mm256_sub_ps(one, oa);
      out = Pack8(
          Over8(Scaled8(_mm256_shuffle_epi8(o, m0)), Scaled8(_mm256_shuffle_epi8(p, m0)), oa, rest),
          Over8(Scaled8(_mm256_shuffle_epi8(o, m1)), Scaled8(_mm256_shuffle_epi8(p, m1)), oa, rest),
          Over8(Scaled8(_mm256_shuffle_epi8(o, m2)), Scaled8(_mm256_shuffle_epi8(p, m2)), oa, rest),
          _mm256_add_ps(Scaled8(_mm256_shuffle_epi8(p, m3)), oa), toByte48, toByte24, interleave);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), out);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(backup + i), out);
  }
  return end;
}

// ---- AVX-512: sixteen pixels ----

#define DABBLE_AVX512 __attribute__((target("avx512f,avx512bw")))

// GCC 12's AVX-512 intrinsics pass an "undefined" register as the unused merge source of their
// unmasked forms, which its own flow analysis then reports as read uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The AVX2 masks, the same in each 128-bit lane.
alignas(64) constexpr int8_t kSpreadMask16[4][64] = {
#define DABBLE_SPREAD4(c)                                                                          \
  {                                                                                                \
    c, c, c, -1, c + 4, c + 4, c + 4, -1, c + 8, c + 8, c + 8, -1, c + 12, c + 12, c + 12, -1, c,  \
        c, c, -1, c + 4, c + 4, c + 4, -1, c + 8, c + 8, c + 8, -1, c + 12, c + 12, c + 12, -1, c, \
        c, c, -1, c + 4, c + 4, c + 4, -1, c + 8, c + 8, c + 8, -1, c + 12, c + 12, c + 12, -1, c, \
        c, c, -1, c + 4, c + 4, c + 4, -1, c + 8, c + 8, c + 8, -1, c + 12, c + 12, c + 12, -1     \
  }
    DABBLE_SPREAD4(0), DABBLE_SPREAD4(1), DABBLE_SPREAD4(2), DABBLE_SPREAD4(3)
#undef DABBLE_SPREAD4
};
// Sixteen stencil bytes (all of them in every 128-bit lane) to b * 0x010101 per 32-bit lane.
alignas(64) constexpr int8_t kStencilMask16[64] = {
    0,  0,  0,  -1, 1,  1,  1,  -1, 2,  2,  2,  -1, 3,  3,  3,  -1, 4,  4,  4,  -1, 5,  5,
    5,  -1, 6,  6,  6,  -1, 7,  7,  7,  -1, 8,  8,  8,  -1, 9,  9,  9,  -1, 10, 10, 10, -1,
    11, 11, 11, -1, 12, 12, 12, -1, 13, 13, 13, -1, 14, 14, 14, -1, 15, 15, 15, -1};
alignas(64) constexpr int8_t kInterleaveMask16[64] = {
    0, 4,  8,  12, 1,  5,  9, 13, 2,  6,  10, 14, 3, 7,  11, 15, 0, 4,  8,  12, 1,  5,
    9, 13, 2,  6,  10, 14, 3, 7,  11, 15, 0,  4,  8, 12, 1,  5,  9, 13, 2,  6,  10, 14,
    3, 7,  11, 15, 0,  4,  8, 12, 1,  5,  9,  13, 2, 6,  10, 14, 3, 7,  11, 15};

DABBLE_AVX512 inline __m512i LoadMask16(const int8_t* m) {
  return _mm512_load_si512(reinterpret_cast<const void*>(m));
}

// As Scaled8 (under ZeroSubnormals).
DABBLE_AVX512 inline __m512 Scaled16(__m512i x) {
  const __m512i f = _mm512_castps_si512(_mm512_cvtepi32_ps(x));
  return _mm512_castsi512_ps(_mm512_add_epi32(f, _mm512_set1_epi32(1)));
}

DABBLE_AVX512 inline __m512i Pack16(__m512 r, __m512 g, __m512 b, __m512 a, __m512 k, __m512 kAlpha,
                                    __m512i interleave) {
  const __m512i ri = _mm512_cvtps_epi32(_mm512_mul_ps(r, k));
  const __m512i gi = _mm512_cvtps_epi32(_mm512_mul_ps(g, k));
  const __m512i bi = _mm512_cvtps_epi32(_mm512_mul_ps(b, k));
  const __m512i ai = _mm512_cvtps_epi32(_mm512_mul_ps(a, kAlpha));
  const __m512i x = _mm512_packus_epi16(_mm512_packs_epi32(ri, gi), _mm512_packs_epi32(bi, ai));
  return _mm512_shuffle_epi8(x, interleave);
}

DABBLE_AVX512 inline __m512 Mix16(__m512 p, __m512 b, __m512 s) {
  return _mm512_add_ps(p, _mm512_mul_ps(_mm512_sub_ps(b, p), s));
}

template <bool kPattern>
DABBLE_AVX512 size_t Fill16(RgbaF color, const Rgba32* pattern, const uint8_t* stencil,
                            Rgba32* pixels, size_t n) {
  const __m512 unscale = _mm512_set1_ps(kUnscale24), toByte = _mm512_set1_ps(kToByte24);
  const float k = kPattern ? 1.0f : 0x1p24f;
  const __m512 cr = _mm512_set1_ps(color.r * k), cg = _mm512_set1_ps(color.g * k);
  const __m512 cb = _mm512_set1_ps(color.b * k), ca = _mm512_set1_ps(color.a * k);
  const __m512i m0 = LoadMask16(kSpreadMask16[0]), m1 = LoadMask16(kSpreadMask16[1]);
  const __m512i m2 = LoadMask16(kSpreadMask16[2]), m3 = LoadMask16(kSpreadMask16[3]);
  const __m512i ms = LoadMask16(kStencilMask16), interleave = LoadMask16(kInterleaveMask16);
  const size_t end = n & ~size_t{15};
  for (size_t i = 0; i < end; i += 16) {
    PrefetchFill(kPattern ? pattern : nullptr, pixels, i, n);
    const __m128i s16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stencil + i));
    if (_mm_testz_si128(s16, s16)) continue;
    // Each 128-bit lane shuffles within itself: broadcast, lane k takes bytes 4k..4k+3.
    const __m512i sb = _mm512_shuffle_epi8(_mm512_broadcast_i32x4(s16), ms);
    const __m512 s = _mm512_mul_ps(Scaled16(sb), unscale);
    const __m512i px = _mm512_loadu_si512(reinterpret_cast<const void*>(pixels + i));
    __m512 br = cr, bg = cg, bb = cb, ba = ca;
    if constexpr (kPattern) {
      const __m512i pt = _mm512_loadu_si512(reinterpret_cast<const void*>(pattern + i));
      br = _mm512_mul_ps(cr, Scaled16(_mm512_shuffle_epi8(pt, m0)));
      bg = _mm512_mul_ps(cg, Scaled16(_mm512_shuffle_epi8(pt, m1)));
      bb = _mm512_mul_ps(cb, Scaled16(_mm512_shuffle_epi8(pt, m2)));
      ba = _mm512_mul_ps(ca, Scaled16(_mm512_shuffle_epi8(pt, m3)));
    }
    const __m512i out =
        Pack16(Mix16(Scaled16(_mm512_shuffle_epi8(px, m0)), br, s),
               Mix16(Scaled16(_mm512_shuffle_epi8(px, m1)), bg, s),
               Mix16(Scaled16(_mm512_shuffle_epi8(px, m2)), bb, s),
               Mix16(Scaled16(_mm512_shuffle_epi8(px, m3)), ba, s), toByte, toByte, interleave);
    _mm512_storeu_si512(reinterpret_cast<void*>(pixels + i), out);
  }
  return end;
}

#pragma GCC diagnostic pop

}  // namespace

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

bool HasAvx512() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }

DABBLE_AVX512 size_t FillThroughStencilAvx512(RgbaF color, const Rgba32* pattern,
                                              const uint8_t* stencil, Rgba32* pixels, size_t n) {
  const ZeroSubnormals zero;
  return pattern ? Fill16<true>(color, pattern, stencil, pixels, n)
                 : Fill16<false>(color, pattern, stencil, pixels, n);
}

size_t FillThroughStencilSse2(RgbaF color, const Rgba32* pattern, const uint8_t* stencil,
                              Rgba32* pixels, size_t n) {
  return pattern ? Fill4<true>(color, pattern, stencil, pixels, n)
                 : Fill4<false>(color, pattern, stencil, pixels, n);
}

DABBLE_AVX2 size_t FillThroughStencilAvx2(RgbaF color, const Rgba32* pattern,
                                          const uint8_t* stencil, Rgba32* pixels, size_t n) {
  const ZeroSubnormals zero;
  return pattern ? Fill8<true>(color, pattern, stencil, pixels, n)
                 : Fill8<false>(color, pattern, stencil, pixels, n);
}

size_t BakeOverlaySse2(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup,
                       size_t n) {
  return Bake4(source, over, pixels, backup, n);
}

DABBLE_AVX2 size_t BakeOverlayAvx2(const Rgba32* source, const Rgba32* over, Rgba32* pixels,
                                   Rgba32* backup, size_t n) {
  const ZeroSubnormals zero;
  return Bake8(source, over, pixels, backup, n);
}

}  // namespace dabble::x86

#endif
