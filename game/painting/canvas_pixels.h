#pragma once
// CanvasPixels: the working state of a paint canvas on plain arrays, and the kernels that brush
// writes, stamps, the fill, the overlay bake and the undo run on. PaintCanvas wraps it with the
// texture, the material and the collider; CanvasReference holds the same operations written the
// plain way, and both give the same bytes for every input.
//
// Pattern and stencil come from 8-bit textures, so they are kept as bytes (the stencil as its
// red channel only) and turned into floats on use: byte / 255 is exactly what reading the
// texture back as floats gives, so every result is the same as with float copies. The overlay
// is not kept at all: Begin reads it from the overlay texture's own pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "game/painting/canvas_kernels.h"
#include "engine/render/rect_list.h"

namespace dabble {

class CanvasPixels {
 public:
  // Width and height of the canvas; every array set below has canvasSize x canvasSize pixels.
  void SetCanvasSize(int size) { canvasSize = size; }
  int CanvasSize() const { return canvasSize; }
  int CanvasLength() const { return canvasLength; }
  bool HasCanvas() const { return hasCanvas; }

  // A freshly created canvas: working copy and backup both filled with `fill`.
  void Fill(Rgba32 fill);
  // Starts an active period on `source` (the canvas texture's pixels, canvasSize² of them):
  // bakes `over` (an overlay texture's pixels) into working copy and backup, or copies the
  // working copy into the backup when `over` is empty. An overlay that is not canvasSize² is
  // not baked. Returns true when an overlay was baked.
  bool Begin(std::span<const Rgba32> source, std::span<const Rgba32> over = {});
  // Drops the working copy, pattern and stencil; the canvas stays started. The backup is
  // dropped too: Begin rewrites all of it before it is read again.
  void Clear();
  // Copies the backup into the working copy; false (and nothing done) without a working copy.
  bool Restore();

  void SetColor(Rgba32 c) { color = c; }
  Rgba32 Color() const { return color; }
  // Pixels of an 8-bit texture; an empty span turns the pattern off and keeps the old pixels.
  // Pixels that are not canvasSize² in number would be read out of bounds: they are refused,
  // the pattern is off and false is returned.
  bool SetPattern(std::span<const Rgba32> pattern);
  // The same for the stencil, of which only the red channel is kept.
  bool SetStencil(std::span<const Rgba32> stencil);
  // Whether an overlay (or pattern, stencil) of this many pixels fits the canvas.
  bool FitsCanvas(std::span<const Rgba32> pixels) const;
  bool HasPattern() const { return hasPattern; }
  bool HasStencil() const { return hasStencil; }

  // Linear index x + y * canvasSize clamped to the canvas (a column outside the row wraps into
  // the neighbouring row). Needs canvasLength > 0.
  int ClampedIndex(int x, int y) const;
  bool CanPaint(int x, int y) const;
  // One brush write: a pattern tints the brush (alpha included), which then moves the pixel
  // toward it and composites over it; a stencil scales the change.
  void SetCanvasPixel(int x, int y, float alpha);
  // Fills every pixel with the brush through pattern and stencil (no compositing). False when
  // there is no working copy.
  bool SetAllCanvasPixels();

  // The form of the whole-canvas loops (fill through a stencil, overlay bake) and of the stamps
  // (Vector: whole rows in the portable vector form; the others: one write at a time); the
  // fastest the machine supports unless a test picks another. Every form gives the same bytes.
  void SetKernelPath(KernelPath path) { kernelPath_ = path; }
  KernelPath GetKernelPath() const { return kernelPath_; }

  // Soft disc of radius w around (cx, cy), alpha falling off from half the radius to the rim.
  // Radius 0 writes the centre once at full strength.
  void PaintSoftDisc(int cx, int cy, int w);
  // Hard disc of radius w, every write with alpha a.
  void PaintHardDisc(int cx, int cy, int w, float a);
  // Midpoint circle of radius r plus its copy moved one pixel diagonally outward.
  void DrawCircleOutline(int cx, int cy, int r, float a);

  std::span<const Rgba32> Pixels() const { return canvasPixels; }
  std::span<const Rgba32> Backup() const { return canvasPixelsBackup; }
  // True when pixel writes are waiting for an upload; the few rectangles they cover (a write
  // clamped or wrapped to a far pixel adds that pixel alone, not the span to it).
  bool HasPixelChange() const { return !dirty_.Empty(); }
  const RectList& Dirty() const { return dirty_; }
  // Returns the dirty rectangles and forgets them (after an upload).
  RectList TakeDirty();
  // Bytes held by every pixel array.
  size_t MemoryBytes() const;

 private:
  friend struct CanvasWriter;

  int canvasSize = 0;
  int canvasLength = 0;
  bool hasCanvas = false;
  Rgba32 color;
  std::vector<Rgba32> canvasPixels;
  std::vector<Rgba32> canvasPixelsBackup;
  std::vector<Rgba32> patternPixels;
  std::vector<uint8_t> stencilRed_;
  bool hasPattern = false;
  bool hasStencil = false;
  RectList dirty_;
  KernelPath kernelPath_ = CanvasKernels::Fastest();
  std::vector<float> rowAlpha_;  // a stamp row's alphas, kept between stamps
  // The soft stamp's alpha for each i * i + j * j of the last radius, up to this radius.
  static constexpr int kMaxTabledRadius = 256;
  std::vector<float> softAlpha_;
  int softAlphaRadius_ = -1;
};

}  // namespace dabble
