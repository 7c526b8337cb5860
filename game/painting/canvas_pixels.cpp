#include "game/painting/canvas_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/assert.h"
#include "engine/math/vec.h"
#include "game/painting/canvas_kernels_vector.h"
#include "game/painting/pixel_lanes.h"

namespace dabble {

namespace {

// Calls f.template operator()<hasPattern, hasStencil>() so the per-pixel loops carry no flags.
template <class F>
void WithFlags(bool pattern, bool stencil, F&& f) {
  if (pattern) {
    if (stencil) f.template operator()<true, true>();
    else f.template operator()<true, false>();
  } else {
    if (stencil) f.template operator()<false, true>();
    else f.template operator()<false, false>();
  }
}

// The pixels within `reach` of (cx, cy) along both axes.
RectInt Square(int cx, int cy, int reach) {
  return {cx - reach, cy - reach, 2 * reach + 1, 2 * reach + 1};
}

}  // namespace

// One brush write of strength `alpha`. Without a pattern, `target` holds the brush's red, green
// and blue and the write's alpha a = color.alpha * alpha, and `t` is a clamped to 0..1 in every
// lane; a pattern tints the brush pixel by pixel, so the write works them out from `alpha`.
struct BrushWrite {
  PixelLanes target;
  PixelLanes t;
  float alpha;
};

// Brush writes on the working copy.
struct CanvasWriter {
  CanvasPixels& c;
  const float* lut = ByteToFloatTable().data();
  const RgbaF col = ToRgbaF(c.color);
  Rgba32* pixels = c.canvasPixels.data();
  const Rgba32* pattern = c.patternPixels.data();
  const uint8_t* stencil = c.stencilRed_.data();
  const int size = c.canvasSize;
  const int last = c.canvasLength - 1;

  // kInside: (x, y) is known to lie on the canvas, so no clamping and no per-pixel dirty update
  // (the caller adds the stamp's bounding box).
  template <bool kPattern, bool kStencil, bool kInside>
  void Write(int x, int y, const BrushWrite& b) {
    int i;
    if constexpr (kInside) {
      i = x + y * size;
    } else {
      const int64_t raw = static_cast<int64_t>(x) + static_cast<int64_t>(y) * size;
      i = static_cast<int>(std::clamp<int64_t>(raw, 0, last));
      if (static_cast<unsigned>(x) < static_cast<unsigned>(size) &&
          static_cast<unsigned>(y) < static_cast<unsigned>(size)) {
        c.dirty_.Add({x, y, 1, 1});
      } else {
        c.dirty_.Add({i % size, i / size, 1, 1});  // a pixel apart: its own rectangle
      }
    }
    PixelLanes target = b.target, t = b.t;
    if constexpr (kPattern) {
      // The pattern tints the brush colour, alpha included, before it blends: the old pixel is
      // never multiplied, so soft rims and overlaps do not darken what is already there.
      const Rgba32 m = pattern[i];
      const float a = col.a * lut[m.a] * b.alpha;
      target = PixelLanes::Of(col.r * lut[m.r], col.g * lut[m.g], col.b * lut[m.b], a);
      t = PixelLanes::Splat(Clamp01(a));
    }
    const PixelLanes p = PixelLanes::Load(pixels[i], lut);
    const PixelLanes l = p + (target - p) * t;
    const PixelLanes la = l.Alpha();
    PixelLanes out = (l * la + p * (PixelLanes::Splat(1.0f) - la)).WithAlphaOf(p + la);
    if constexpr (kStencil) out = p + (out - p) * PixelLanes::Splat(lut[stencil[i]]);
    pixels[i] = out.Store();
  }

  // The untinted brush write of strength `alpha`.
  BrushWrite Prepare(float alpha) const {
    const float a = col.a * alpha;
    return {PixelLanes::Of(col.r, col.g, col.b, a), PixelLanes::Splat(Clamp01(a)), alpha};
  }

  // The disc walk below, for a disc wholly on the canvas, one row at a time through the vector
  // row kernel. Pixel (cx + dx, cy + dy) gets the writes the walk gives it, all with the alpha
  // alphaAt(|dx|, |dy|): once, twice on the centre lines, four times at the centre. The writes
  // of one pixel are all the same and no two pixels share an index, so the bytes are the walk's.
  template <bool kPattern, bool kStencil, class AlphaAt>
  void StampRows(int cx, int cy, int w, std::vector<float>& row, AlphaAt alphaAt) {
    const int64_t ww = static_cast<int64_t>(w) * w;
    int h = w;  // the row's reach: the largest h with h * h <= w * w - j * j
    for (int j = 0; j <= w; ++j) {
      const int64_t rest = ww - static_cast<int64_t>(j) * j;
      while (static_cast<int64_t>(h) * h > rest) --h;
      const int n = 2 * h + 1;
      row.resize(static_cast<size_t>(n));
      for (int i = 0; i <= h; ++i) row[h + i] = row[h - i] = alphaAt(i, j);
      // Rows cy + j and cy - j share their alphas; the centre row is written twice.
      const int rows[2] = {cy + j, cy - j};
      for (const int y : rows) {
        const size_t first = static_cast<size_t>(cx - h) + static_cast<size_t>(y) * size;
        const size_t done = vec::StampRow(col, row.data(), kPattern ? pattern + first : nullptr,
                                          kStencil ? stencil + first : nullptr, pixels + first,
                                          static_cast<size_t>(n));
        for (int k = static_cast<int>(done); k < n; ++k) {
          Write<kPattern, kStencil, true>(cx - h + k, y, Prepare(row[k]));
        }
        // The centre column's second write (the centre's third and fourth: two passes).
        Write<kPattern, kStencil, true>(cx, y, Prepare(row[h]));
      }
    }
  }

  // Whether every pixel within `reach` of (cx, cy) lies on the canvas.
  bool Inside(int cx, int cy, int reach) const {
    return cx - reach >= 0 && cy - reach >= 0 && cx + reach < size && cy + reach < size;
  }

  // The disc walk of both stamps: for i = 0..w and j while j * j <= w * w - i * i, the writes
  // at (cx + i, cy + j), (cx - i, cy + j), (cx + i, cy - j), (cx - i, cy - j), in this order,
  // each with the write writeAt(i, j) gives. Pixels on the centre lines are written twice, the
  // centre four times. `unitAlphas` says every alpha writeAt gives lies in 0..1, which the row
  // form needs.
  template <class WriteAt>
  void WalkDisc(int cx, int cy, int w, bool unitAlphas, WriteAt writeAt) {
    const int64_t ww = static_cast<int64_t>(w) * w;
    const bool inside = Inside(cx, cy, w);
    // On x86 the one-write form runs in SSE registers and is the faster; the row form is for
    // the machines whose fastest form is the portable vector one (ARM, the browser).
    if (inside && unitAlphas && c.kernelPath_ == KernelPath::Vector) {
      WithFlags(c.hasPattern, c.hasStencil, [&]<bool P, bool S>() {
        StampRows<P, S>(cx, cy, w, c.rowAlpha_, [&](int i, int j) { return writeAt(i, j).alpha; });
      });
      c.dirty_.Add(Square(cx, cy, w));
      return;
    }
    auto walk = [&]<bool P, bool S, bool kInside>() {
      for (int i = 0; i <= w; ++i) {
        const int64_t rest = ww - static_cast<int64_t>(i) * i;
        for (int j = 0; static_cast<int64_t>(j) * j <= rest; ++j) {
          const BrushWrite b = writeAt(i, j);
          Write<P, S, kInside>(cx + i, cy + j, b);
          Write<P, S, kInside>(cx - i, cy + j, b);
          Write<P, S, kInside>(cx + i, cy - j, b);
          Write<P, S, kInside>(cx - i, cy - j, b);
        }
      }
    };
    WithFlags(c.hasPattern, c.hasStencil, [&]<bool P, bool S>() {
      if (inside) walk.template operator()<P, S, true>();
      else walk.template operator()<P, S, false>();
    });
    if (inside) c.dirty_.Add(Square(cx, cy, w));
  }
};

void CanvasPixels::Fill(Rgba32 fill) {
  const size_t n = static_cast<size_t>(canvasSize) * canvasSize;
  canvasPixels.assign(n, fill);
  canvasPixelsBackup.assign(n, fill);
}

bool CanvasPixels::Begin(std::span<const Rgba32> source, std::span<const Rgba32> over) {
  const size_t n = static_cast<size_t>(canvasSize) * canvasSize;
  DABBLE_ASSERT(source.size() == n, "canvas source must be canvasSize x canvasSize");
  const bool bake = !over.empty() && FitsCanvas(over);
  if (bake) {
    // The bake reads the source directly, so the working copy is written once.
    canvasPixels.resize(source.size());
    canvasPixelsBackup.resize(source.size());
    CanvasKernels::BakeOverlay(kernelPath_, source.data(), over.data(), canvasPixels.data(),
                               canvasPixelsBackup.data(), source.size());
  } else {
    canvasPixels.assign(source.begin(), source.end());
    canvasPixelsBackup.resize(canvasPixels.size());
    std::memcpy(canvasPixelsBackup.data(), canvasPixels.data(), n * sizeof(Rgba32));
  }
  hasCanvas = true;
  canvasLength = canvasSize * canvasSize;
  dirty_.Clear();
  return bake;
}

void CanvasPixels::Clear() {
  // Swapping with empty vectors gives the memory back (clear() would keep it).
  std::vector<Rgba32>().swap(canvasPixels);
  std::vector<Rgba32>().swap(canvasPixelsBackup);
  std::vector<Rgba32>().swap(patternPixels);
  std::vector<uint8_t>().swap(stencilRed_);
  hasPattern = false;
  hasStencil = false;
  dirty_.Clear();
}

bool CanvasPixels::Restore() {
  dirty_.Clear();
  if (canvasPixels.empty()) return false;
  std::memcpy(canvasPixels.data(), canvasPixelsBackup.data(), canvasPixels.size() * sizeof(Rgba32));
  return true;
}

bool CanvasPixels::FitsCanvas(std::span<const Rgba32> pixels) const {
  return pixels.size() == static_cast<size_t>(canvasSize) * canvasSize;
}

bool CanvasPixels::SetPattern(std::span<const Rgba32> pattern) {
  hasPattern = !pattern.empty() && FitsCanvas(pattern);
  if (hasPattern) patternPixels.assign(pattern.begin(), pattern.end());
  return pattern.empty() || hasPattern;
}

bool CanvasPixels::SetStencil(std::span<const Rgba32> stencil) {
  hasStencil = !stencil.empty() && FitsCanvas(stencil);
  if (hasStencil) {
    stencilRed_.resize(stencil.size());
    for (size_t i = 0; i < stencil.size(); ++i) stencilRed_[i] = stencil[i].r;
  }
  return stencil.empty() || hasStencil;
}

int CanvasPixels::ClampedIndex(int x, int y) const {
  const int64_t raw = static_cast<int64_t>(x) + static_cast<int64_t>(y) * canvasSize;
  return static_cast<int>(std::clamp<int64_t>(raw, 0, canvasLength - 1));
}

bool CanvasPixels::CanPaint(int x, int y) const {
  if (!hasStencil) return hasCanvas;
  if (!hasCanvas || canvasLength == 0) return false;
  return stencilRed_[ClampedIndex(x, y)] != 0;
}

void CanvasPixels::SetCanvasPixel(int x, int y, float alpha) {
  if (!hasCanvas || canvasPixels.empty()) return;
  CanvasWriter w{*this};
  const BrushWrite b = w.Prepare(alpha);
  WithFlags(hasPattern, hasStencil, [&]<bool P, bool S>() { w.Write<P, S, false>(x, y, b); });
}

bool CanvasPixels::SetAllCanvasPixels() {
  if (!hasCanvas || canvasPixels.empty()) return false;
  const size_t n = canvasPixels.size();
  Rgba32* px = canvasPixels.data();
  const RgbaF col = ToRgbaF(color);
  if (!hasStencil) {
    if (!hasPattern) {
      std::fill(px, px + n, ToRgba32(col));
    } else {
      // Each output channel depends on one pattern byte only.
      uint8_t table[4][256];
      const float* lut = ByteToFloatTable().data();
      for (int b = 0; b < 256; ++b) {
        table[0][b] = FloatToByte(col.r * lut[b]);
        table[1][b] = FloatToByte(col.g * lut[b]);
        table[2][b] = FloatToByte(col.b * lut[b]);
        table[3][b] = FloatToByte(col.a * lut[b]);
      }
      const Rgba32* pat = patternPixels.data();
      for (size_t i = 0; i < n; ++i) {
        px[i] = {table[0][pat[i].r], table[1][pat[i].g], table[2][pat[i].b], table[3][pat[i].a]};
      }
    }
  } else {
    CanvasKernels::FillThroughStencil(kernelPath_, col, hasPattern ? patternPixels.data() : nullptr,
                                      stencilRed_.data(), px, n);
  }
  dirty_.Clear();
  return true;
}

void CanvasPixels::PaintSoftDisc(int cx, int cy, int w) {
  if (!hasCanvas || canvasPixels.empty() || w < 0) return;
  CanvasWriter cw{*this};
  if (w == 0) {
    // The fall-off is 0 / 0 here; one full-strength write of the centre stands for the stamp.
    SetCanvasPixel(cx, cy, 1.0f);
    return;
  }
  const float wf = static_cast<float>(w);
  auto alphaAt = [wf](int d) {
    return Clamp01(2.0f * (1.0f - std::sqrt(static_cast<float>(d)) / wf));
  };
  // Clamp01 keeps every fall-off alpha in 0..1.
  if (w > kMaxTabledRadius) {
    cw.WalkDisc(cx, cy, w, true, [&](int i, int j) { return cw.Prepare(alphaAt(i * i + j * j)); });
    return;
  }
  // The fall-off depends on i * i + j * j only, and a brush keeps its radius stroke after
  // stroke: one root and division per distance, not per pixel.
  if (softAlphaRadius_ != w) {
    softAlpha_.resize(static_cast<size_t>(w) * w + 1);
    for (int d = 0; d <= w * w; ++d) softAlpha_[static_cast<size_t>(d)] = alphaAt(d);
    softAlphaRadius_ = w;
  }
  const float* alpha = softAlpha_.data();
  cw.WalkDisc(cx, cy, w, true, [&](int i, int j) { return cw.Prepare(alpha[i * i + j * j]); });
}

void CanvasPixels::PaintHardDisc(int cx, int cy, int w, float a) {
  if (!hasCanvas || canvasPixels.empty() || w < 0) return;
  CanvasWriter cw{*this};
  const BrushWrite b = cw.Prepare(a);
  cw.WalkDisc(cx, cy, w, a >= 0.0f && a <= 1.0f, [&](int, int) { return b; });
}

void CanvasPixels::DrawCircleOutline(int cx, int cy, int r, float a) {
  if (r < 0 || !hasCanvas || canvasPixels.empty()) return;
  CanvasWriter cw{*this};
  const BrushWrite b = cw.Prepare(a);
  // The diagonal copy reaches one pixel beyond r.
  const bool inside = cw.Inside(cx, cy, r + 1);
  auto walk = [&]<bool P, bool S, bool kInside>() {
    auto octants = [&](int x, int y, int offset) {
      const int X = x + offset, Y = y + offset;
      cw.Write<P, S, kInside>(cx + X, cy + Y, b);
      cw.Write<P, S, kInside>(cx + Y, cy + X, b);
      cw.Write<P, S, kInside>(cx - X, cy + Y, b);
      cw.Write<P, S, kInside>(cx - Y, cy + X, b);
      cw.Write<P, S, kInside>(cx + X, cy - Y, b);
      cw.Write<P, S, kInside>(cx + Y, cy - X, b);
      cw.Write<P, S, kInside>(cx - X, cy - Y, b);
      cw.Write<P, S, kInside>(cx - Y, cy - X, b);
    };
    int x = 0, y = r, d = 3 - 2 * r;
    do {
      octants(x, y, 0);
      octants(x, y, 1);
      ++x;
      if (d < 0) {
        d = d + 4 * x + 6;
      } else {
        --y;
        d = d + 4 * (x - y) + 10;
      }
    } while (x <= y);
  };
  WithFlags(hasPattern, hasStencil, [&]<bool P, bool S>() {
    if (inside) walk.template operator()<P, S, true>();
    else walk.template operator()<P, S, false>();
  });
  if (inside) dirty_.Add(Square(cx, cy, r + 1));
}

RectList CanvasPixels::TakeDirty() {
  const RectList r = dirty_;
  dirty_.Clear();
  return r;
}

size_t CanvasPixels::MemoryBytes() const {
  return (canvasPixels.capacity() + canvasPixelsBackup.capacity() + patternPixels.capacity()) *
             sizeof(Rgba32) +
         stencilRed_.capacity();
}

}  // namespace dabble
