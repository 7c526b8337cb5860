#pragma once
// CanvasKernels: the two whole-canvas loops of CanvasPixels, the brush fill through a stencil and
// the overlay bake, each in up to five forms that give the same bytes for every input:
// - Portable: one pixel at a time in plain floats, on every machine;
// - Vector: four pixels at a time in portable vector code that the compiler maps onto any
//   target's registers (NEON on ARM phones), on every machine;
// - Sse2: four pixels per register, one channel at a time (x86-64);
// - Avx2: eight pixels per register, chosen at run time where the processor has AVX2;
// - Avx512: sixteen pixels per register for the fill (the bake runs its AVX2 form), chosen at
//   run time where the processor has AVX-512 F and BW.
// A path the build or the machine lacks is never run: the calls fall back to Portable.
#include <cstddef>
#include <cstdint>

#include "engine/math/color.h"

namespace dabble {

enum class KernelPath { Portable, Vector, Sse2, Avx2, Avx512 };

class CanvasKernels {
 public:
  // Whether this build and this processor can run `path`.
  static bool Supports(KernelPath path);
  // The fastest supported path, found once per process.
  static KernelPath Fastest();

  // For every pixel i with stencil[i] != 0: b = color, times pattern[i] channel by channel when
  // `pattern` is not null; with p = pixels[i] and s = stencil[i] / 255, pixels[i] = p + (b - p) * s
  // on all four channels. Pixels under a zero stencil keep their bytes (p + (b - p) * 0 is p).
  static void FillThroughStencil(KernelPath path, RgbaF color, const Rgba32* pattern,
                                 const uint8_t* stencil, Rgba32* pixels, size_t n);

  // With o = over[i] and p = source[i]: red = o.r * o.a + p.r * (1 - o.a), the same for green and
  // blue, alpha = p.a + o.a; the result goes to both pixels[i] and backup[i]. `source` may be
  // `pixels` itself.
  static void BakeOverlay(KernelPath path, const Rgba32* source, const Rgba32* over, Rgba32* pixels,
                          Rgba32* backup, size_t n);
};

}  // namespace dabble
