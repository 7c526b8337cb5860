#pragma once
// RectInt: an integer pixel rectangle (x, y of the bottom-left corner, width, height).
#include <algorithm>

namespace dabble {

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  int XMax() const { return x + width; }
  int YMax() const { return y + height; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(width) * height; }

  // The smallest rectangle holding both; an empty side is ignored.
  static RectInt Union(const RectInt& a, const RectInt& b) {
    if (a.Empty()) return b.Empty() ? RectInt{} : b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The overlap of both, or an empty rectangle.
  static RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  friend bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace dabble
