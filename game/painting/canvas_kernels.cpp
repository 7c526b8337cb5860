/*
 * Fills or bakes n pixels by giving whole groups to the vector form that the path names, then
 * finishing in a one-pixel loop. Each vector form returns how many leading pixels it did, and the
 * portable loop starts at that index. When no vector form runs, the count stays zero and the
 * portable loop does the whole range. The only state kept between calls is the cached processor
 * checks and the chosen fastest path.
 */
#include "game/painting/canvas_kernels.h"

#include "game/painting/canvas_kernels_vector.h"
#include "game/painting/canvas_kernels_x86.h"
#include "game/painting/pixel_lanes.h"

namespace dabble {

namespace {

void FillPortable(RgbaF color, const Rgba32* pattern, const uint8_t* stencil, Rgba32* pixels,
                  size_t begin, size_t n) {
  const float* lut = ByteToFloatTable().data();
  for (size_t i = begin; i < n; ++i) {
    if (stencil[i] == 0) continue;  // p + (b - p) * 0 is p again
    RgbaF b = color;
    if (pattern) {
      const Rgba32 m = pattern[i];
      b = {b.r * lut[m.r], b.g * lut[m.g], b.b * lut[m.b], b.a * lut[m.a]};
    }
    const Rgba32 p8 = pixels[i];
    const RgbaF p{lut[p8.r], lut[p8.g], lut[p8.b], lut[p8.a]};
    const float s = lut[stencil[i]];
    // Keep this order of operations: the vector forms use the same one, and an algebraically equal
    // formula could round to other bytes. With stencil 51, s is 0.2, so red 100 under brush red
    // 200 becomes 120.
    pixels[i] = {FloatToByte(p.r + (b.r - p.r) * s), FloatToByte(p.g + (b.g - p.g) * s),
                 FloatToByte(p.b + (b.b - p.b) * s), FloatToByte(p.a + (b.a - p.a) * s)};
  }
}

void BakePortable(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup,
                  size_t begin, size_t n) {
  const float* lut = ByteToFloatTable().data();
  for (size_t i = begin; i < n; ++i) {
    const Rgba32 o8 = over[i];
    Rgba32 out;
    if (o8.a == 0) {
      out = source[i];  // o * 0 + p * 1 and p.alpha + 0 give p back exactly
    } else if (o8.a == 255) {
      out = {o8.r, o8.g, o8.b, 255};  // o * 1 + p * 0 is o; p.alpha + 1 clamps to 1
    } else {
      const Rgba32 p8 = source[i];
      const float oa = lut[o8.a], rest = 1.0f - oa;
      // Alphas add while colours blend: overlay alpha 51 with red 255 over source red 100 gives 51
      // + 80 = 131, and source alpha 100 becomes 151.
      out = {FloatToByte(lut[o8.r] * oa + lut[p8.r] * rest),
             FloatToByte(lut[o8.g] * oa + lut[p8.g] * rest),
             FloatToByte(lut[o8.b] * oa + lut[p8.b] * rest), FloatToByte(lut[p8.a] + oa)};
    }
    // Written only after source[i] was read, which lets source and pixels be the same array.
    pixels[i] = out;
    backup[i] = out;
  }
}

}  // namespace

bool CanvasKernels::Supports(KernelPath path) {
  switch (path) {
    case KernelPath::Portable:
    case KernelPath::Vector: return true;
#ifdef DABBLE_CANVAS_KERNELS_X86
    case KernelPath::Sse2: return true;
    case KernelPath::Avx2: {
      static const bool avx2 = x86::HasAvx2();
      return avx2;
    }
    case KernelPath::Avx512: {
      // AVX2 is required as well because BakeOverlay runs its AVX2 form for this path.
      static const bool avx512 = x86::HasAvx2() && x86::HasAvx512();
      return avx512;
    }
#endif
    default: return false;
  }
}

KernelPath CanvasKernels::Fastest() {
  // Tried from widest to narrowest; Vector needs no check because it is supported in every build.
  static const KernelPath fastest = Supports(KernelPath::Avx512) ? KernelPath::Avx512
                                    : Supports(KernelPath::Avx2) ? KernelPath::Avx2
                                    : Supports(KernelPath::Sse2) ? KernelPath::Sse2
                                                                 : KernelPath::Vector;
  return fastest;
}

void CanvasKernels::FillThroughStencil(KernelPath path, RgbaF color, const Rgba32* pattern,
                                       const uint8_t* stencil, Rgba32* pixels, size_t n) {
  size_t done = 0;
  if (path == KernelPath::Vector)
    done = vec::FillThroughStencil(color, pattern, stencil, pixels, n);
#ifdef DABBLE_CANVAS_KERNELS_X86
  // Supports is asked again because a caller may pass any path, and unsupported instructions would
  // fault.
  if (path == KernelPath::Avx512 && Supports(path)) {
    done = x86::FillThroughStencilAvx512(color, pattern, stencil, pixels, n);
  } else if (path == KernelPath::Avx2 && Supports(path)) {
    done = x86::FillThroughStencilAvx2(color, pattern, stencil, pixels, n);
  } else if (path == KernelPath::Sse2) {
    done = x86::FillThroughStencilSse2(color, pattern, stencil, pixels, n);
  }
#endif
  // With n = 21 on the Avx2 path, done is 16 and this loop handles pixels 16 to 20.
  FillPortable(color, pattern, stencil, pixels, done, n);
}

void CanvasKernels::BakeOverlay(KernelPath path, const Rgba32* source, const Rgba32* over,
                                Rgba32* pixels, Rgba32* backup, size_t n) {
  size_t done = 0;
  if (path == KernelPath::Vector) done = vec::BakeOverlay(source, over, pixels, backup, n);
#ifdef DABBLE_CANVAS_KERNELS_X86
  if ((path == KernelPath::Avx2 || path == KernelPath::Avx512) && Supports(path)) {
    done = x86::BakeOverlayAvx2(source, over, pixels, backup, n);
  } else if (path == KernelPath::Sse2) {
    done = x86::BakeOverlaySse2(source, over, pixels, backup, n);
  }
#endif
  BakePortable(source, over, pixels, backup, done, n);
}

}  // namespace dabble
