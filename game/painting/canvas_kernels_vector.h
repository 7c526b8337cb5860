#pragma once
// The portable vector forms of CanvasKernels (used by canvas_kernels.cpp only): four pixels at a
// time in GCC vector types, which the compiler maps onto the registers of any target (SSE2 on
// x86-64, NEON on ARM) or onto plain code where it has none. Each runs over the first pixels in
// whole groups of four (a stamp row of four or more: all of it) and returns how many it did; the
// caller finishes the rest one pixel at a time. They give the bytes of the plain one-pixel forms
// exactly (see the .cpp).
#include <cstddef>
#include <cstdint>

#include "engine/math/color.h"

namespace dabble::vec {

size_t FillThroughStencil(RgbaF color, const Rgba32* pattern, const uint8_t* stencil,
                          Rgba32* pixels, size_t n);
size_t BakeOverlay(const Rgba32* source, const Rgba32* over, Rgba32* pixels, Rgba32* backup,
                   size_t n);
// One row of a brush stamp: pixel k < n of `pixels` gets one brush write (the canvas's
// SetCanvasPixel rule) of strength alpha[k] with the brush `color`, tinted by pattern[k] and
// scaled by stencil[k] when those are not null. The row lies wholly on the canvas and every
// alpha[k] lies in 0..1 (the form leans on it; see the .cpp).
size_t StampRow(RgbaF color, const float* alpha, const Rgba32* pattern, const uint8_t* stencil,
                Rgba32* pixels, size_t n);
// The row stamp's float-to-byte step: bytes[k] = FloatToByte(v[k]) for every v[k] that is not
// NaN (a NaN's byte is unspecified; no stamp value is one).
size_t UnitsToBytes(const float* v, uint8_t* bytes, size_t n);

}  // namespace dabble::vec
