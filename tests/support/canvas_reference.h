#pragma once
// CanvasReference: the canvas pixel operations written the plain way, over float copies of
// pattern, stencil and overlay, one write at a time. It is the yardstick for CanvasPixels: tests
// require both to give the same bytes, and the benchmarks measure against it.
#include <vector>

#include "engine/math/color.h"

namespace dabble {

struct CanvasReference {
  int canvasSize = 0;
  int canvasLength = 0;
  bool hasCanvas = false;
  Rgba32 color;
  std::vector<Rgba32> canvasPixels;
  std::vector<Rgba32> canvasPixelsBackup;
  std::vector<RgbaF> patternPixels;
  std::vector<RgbaF> stencilPixels;
  std::vector<RgbaF> overPixels;
  bool hasPattern = false;
  bool hasStencil = false;
  bool hasPixelChange = false;

  // The begin of an active period on pixels already in canvasPixels: bake or back up.
  void Init();
  void Restore();
  bool CanPaint(int x, int y) const;
  void SetCanvasPixel(int x, int y, float alpha);
  void SetAllCanvasPixels();

  // The soft stamp (radius 0: one full-strength write of the centre) and the hard stamp.
  void PaintSoftDisc(int cx, int cy, int w);
  void PaintHardDisc(int cx, int cy, int w, float a);
  void DrawCircleOutline(int cx, int cy, int r, float a);
  void SetCircleOutlinePixel(int cx, int cy, int x, int y, int offset, float a);
  // The four pixels (cx +- i, cy +- j), in the stamps' order.
  void SetMirroredPixels(int cx, int cy, int i, int j, float a);

  int Index(int x, int y) const;
};

}  // namespace dabble
