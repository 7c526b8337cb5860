#pragma once
// PixelRect: the smallest rectangle of canvas pixels that holds every pixel added to it; the
// canvas uploads only this part of its texture.
#include <algorithm>

namespace dabble {

struct PixelRect {
  int xMin = 0, yMin = 0, xMax = -1, yMax = -1;  // inclusive; empty while xMax < xMin

  bool IsEmpty() const { return xMax < xMin; }
  int Width() const { return IsEmpty() ? 0 : xMax - xMin + 1; }
  int Height() const { return IsEmpty() ? 0 : yMax - yMin + 1; }

  void Add(int x, int y) {
    if (IsEmpty()) {
      xMin = xMax = x;
      yMin = yMax = y;
      return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }
  void Add(const PixelRect& r) {
    if (r.IsEmpty()) return;
    Add(r.xMin, r.yMin);
    Add(r.xMax, r.yMax);
  }
  static PixelRect Full(int size) { return {0, 0, size - 1, size - 1}; }

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace dabble
