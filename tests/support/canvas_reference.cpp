/*
 * Blends paint into a square RGBA canvas one pixel at a time. Init comes first: it fills the
 * backup and sets the hasCanvas and canvasLength that later writes depend on. Discs and outlines
 * break down into SetCanvasPixel calls, which blend and raise hasPixelChange, while a full fill
 * overwrites the canvas and Restore copies the backup back, both lowering the flag.
 */
#include "tests/support/canvas_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dabble {
namespace {

// Channel by channel: `c` times the pattern texel `m`, and `from` moved toward `to` by `t`.
RgbaF Masked(RgbaF c, RgbaF m) { return {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a}; }
RgbaF Toward(RgbaF from, RgbaF to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void CanvasReference::Init() {
  canvasPixelsBackup.resize(canvasPixels.size());
  // The overlay is baked into canvas and backup alike, so Restore returns to the picture with the
  // overlay on it. Clearing it afterwards keeps a second Init from blending it twice. It needs an
  // entry for every canvas pixel.
  if (!overPixels.empty()) {
    for (size_t i = 0; i < canvasPixels.size(); ++i) {
      const RgbaF o = overPixels[i];
      const RgbaF p = ToRgbaF(canvasPixels[i]);
      RgbaF out;
      out.r = o.r * o.a + p.r * (1 - o.a);
      out.g = o.g * o.a + p.g * (1 - o.a);
      out.b = o.b * o.a + p.b * (1 - o.a);
      out.a = p.a + o.a;
      canvasPixels[i] = ToRgba32(out);
      canvasPixelsBackup[i] = ToRgba32(out);
    }
    overPixels.clear();
  } else {
    for (size_t i = 0; i < canvasPixels.size(); ++i) canvasPixelsBackup[i] = canvasPixels[i];
  }
  hasCanvas = true;
  canvasLength = canvasSize * canvasSize;
}

void CanvasReference::Restore() {
  hasPixelChange = false;
  if (canvasPixels.empty()) return;
  for (size_t i = 0; i < canvasPixels.size(); ++i) canvasPixels[i] = canvasPixelsBackup[i];
}

int CanvasReference::Index(int x, int y) const {
  // Only the ends of the array are clamped, so an x off the side lands in a neighbouring row: with
  // canvasSize 4, (-1, 1) gives 3, the last pixel of row 0.
  const int64_t i = static_cast<int64_t>(x) + static_cast<int64_t>(y) * canvasSize;
  return static_cast<int>(std::clamp<int64_t>(i, 0, canvasLength - 1));
}

bool CanvasReference::CanPaint(int x, int y) const {
  if (!hasStencil) return hasCanvas;
  if (!hasCanvas) return false;
  return stencilPixels[Index(x, y)].r != 0;
}

void CanvasReference::SetCanvasPixel(int x, int y, float alpha) {
  if (!hasCanvas || canvasPixels.empty()) return;
  const int i = Index(x, y);
  const RgbaF p = ToRgbaF(canvasPixels[i]);
  // A pattern tints the brush, alpha included, before it blends (as the fill does); the blended
  // pixel is not multiplied again.
  const RgbaF c = hasPattern ? Masked(ToRgbaF(color), patternPixels[i]) : ToRgbaF(color);
  const float a = c.a * alpha;
  const float t = std::clamp(a, 0.0f, 1.0f);
  // Coverage counts twice, once in this step and again as l.a below. An opaque brush with red 1 at
  // alpha 0.5 over opaque red 0 gives l.r 0.5 and l.a 0.75, so red ends at 0.375.
  const RgbaF l = Toward(p, {c.r, c.g, c.b, a}, t);
  RgbaF out;
  out.r = l.r * l.a + p.r * (1 - l.a);
  out.g = l.g * l.a + p.g * (1 - l.a);
  out.b = l.b * l.a + p.b * (1 - l.a);
  out.a = p.a + l.a;
  if (hasStencil) out = Toward(p, out, std::clamp(stencilPixels[i].r, 0.0f, 1.0f));
  canvasPixels[i] = ToRgba32(out);
  hasPixelChange = true;
}

void CanvasReference::SetAllCanvasPixels() {
  if (!hasCanvas || canvasPixels.empty()) return;
  for (size_t i = 0; i < canvasPixels.size(); ++i) {
    RgbaF b = ToRgbaF(color);
    if (hasPattern) b = Masked(b, patternPixels[i]);
    if (hasStencil) {
      b = Toward(ToRgbaF(canvasPixels[i]), b, std::clamp(stencilPixels[i].r, 0.0f, 1.0f));
    }
    canvasPixels[i] = ToRgba32(b);
  }
  hasPixelChange = false;
}

void CanvasReference::PaintSoftDisc(int cx, int cy, int w) {
  if (w == 0) {
    SetCanvasPixel(cx, cy, 1.0f);
    return;
  }
  for (int i = 0; i <= w; ++i) {
    for (int j = 0; j * j <= w * w - i * i; ++j) {
      const int d = i * i + j * j;
      // Full strength up to half the radius, then a linear fall to 0 at the rim: with w = 4,
      // distance 3 gives 0.5. The early return for w = 0 avoids 0 / 0 here.
      const float alpha = std::clamp(
          2.0f * (1.0f - std::sqrt(static_cast<float>(d)) / static_cast<float>(w)), 0.0f, 1.0f);
      SetMirroredPixels(cx, cy, i, j, alpha);
    }
  }
}

void CanvasReference::PaintHardDisc(int cx, int cy, int w, float a) {
  for (int i = 0; i <= w; ++i) {
    for (int j = 0; j * j <= w * w - i * i; ++j) {
      SetMirroredPixels(cx, cy, i, j, a);
    }
  }
}

void CanvasReference::SetMirroredPixels(int cx, int cy, int i, int j, float a) {
  // With i or j at 0 some of these four coincide, and the pixel is blended again each time.
  // Skipping the repeats would change the resulting bytes.
  SetCanvasPixel(cx + i, cy + j, a);
  SetCanvasPixel(cx - i, cy + j, a);
  SetCanvasPixel(cx + i, cy - j, a);
  SetCanvasPixel(cx - i, cy - j, a);
}

void CanvasReference::DrawCircleOutline(int cx, int cy, int r, float a) {
  if (r < 0) return;
  int x = 0, y = r, d = 3 - 2 * r;
  // Walks one eighth of the circle, which the pixel helper mirrors eightfold: r = 3 visits (0, 3),
  // (1, 3) and (2, 2). Radius 0 still draws once.
  do {
    SetCircleOutlinePixel(cx, cy, x, y, 0, a);
    SetCircleOutlinePixel(cx, cy, x, y, 1, a);
    x = x + 1;
    if (d < 0) {
      d = d + 4 * x + 6;
    } else {
      y = y - 1;
      d = d + 4 * (x - y) + 10;
    }
  } while (x <= y);
}

void CanvasReference::SetCircleOutlinePixel(int cx, int cy, int x, int y, int offset, float a) {
  const int X = x + offset, Y = y + offset;
  SetCanvasPixel(cx + X, cy + Y, a);
  SetCanvasPixel(cx + Y, cy + X, a);
  SetCanvasPixel(cx - X, cy + Y, a);
  SetCanvasPixel(cx - Y, cy + X, a);
  SetCanvasPixel(cx + X, cy - Y, a);
  SetCanvasPixel(cx + Y, cy - X, a);
  SetCanvasPixel(cx - X, cy - Y, a);
  SetCanvasPixel(cx - Y, cy - X, a);
}

}  // namespace dabble
