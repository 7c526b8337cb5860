#pragma once
// The x86-64 forms of CanvasKernels (used by canvas_kernels.cpp only). Each runs over the first
// pixels in whole registers (a multiple of 4 for SSE2, 8 for AVX2, 16 for AVX-512) and returns how
// many it did; the caller finishes the rest one pixel at a time.
#include <cstddef>
#include <cstdint>

#include "engine/math/color.h"

#if defined(__x86_64__) && defined(__SSE2__) && !defined(DABBLE_NO_SIMD)
#define DABBLE_CANVAS_KERNELS_X86 1

namespace dabble::x86 {

bool HasAvx2();
// AVX-512 F and BW (the byte shuffles and packs).
bool HasAvx512();

size_t FillThroughStencilSse2(RgbaF color, const Rgba32* pattern, const uint8_t* stencil,
                              Rgba32* pixels, size_t n);
size_t FillThroughStencilAvx2(RgbaF color, const Rgba32* pattern, const uint8_t* stencil,
                              Rgba32* pixels, size_t n);
size_t FillThroughStencilAvx512(RgbaF color, const Rgba32* pattern, const uint8_t* stencil,
                                Rgba32* pixels, size_t n);
size_t BakeOverlaySse2(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup,
                       size_t n);
size_t BakeOverlayAvx2(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup,
                       size_t n);

}  // namespace dabble::x86

#endif
