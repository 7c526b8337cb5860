#pragma once
// RectList: a few rectangles that together hold every rectangle added to them: the changed parts
// of a texture, each sent as it is rather than as one rectangle spanning them all (two stamps at
// opposite corners are two small rectangles, not the whole texture). A rectangle that overlaps or
// touches one held is merged into it, and again with any the merge then meets; past kMax
// rectangles the two whose union adds the fewest pixels are merged.
#include <array>
#include <span>

#include "engine/render/rect_int.h"

namespace dabble {

class RectList {
 public:
  static constexpr int kMax = 4;

  void Add(const RectInt& rect) {
    if (rect.Empty()) return;
    for (const RectInt& held : Rects()) {
      if (RectInt::Intersect(held, rect) == rect) return;  // already held
    }
    RectInt merged = rect;
    for (int i = 0; i < count_;) {
      if (Touch(rects_[i], merged)) {
        merged = RectInt::Union(rects_[i], merged);
        rects_[i] = rects_[--count_];
        i = 0;  // the grown rectangle may now meet one already passed
      } else {
        ++i;
      }
    }
    if (count_ == kMax) {
      // Full: the cheapest pair of the held ones and the new one becomes one.
      rects_[count_++] = merged;
      int a = 0, b = 1;
      long long best = -1;
      for (int i = 0; i < count_; ++i) {
        for (int j = i + 1; j < count_; ++j) {
          const long long extra =
              RectInt::Union(rects_[i], rects_[j]).Area() - rects_[i].Area() - rects_[j].Area();
          if (best < 0 || extra < best) best = extra, a = i, b = j;
        }
      }
      merged = RectInt::Union(rects_[a], rects_[b]);
      rects_[b] = rects_[--count_];
      rects_[a] = rects_[--count_];
      Add(merged);
      return;
    }
    rects_[count_++] = merged;
  }
  void Add(const RectList& other) {
    for (const RectInt& r : other.Rects()) Add(r);
  }
  void Clear() { count_ = 0; }

  bool Empty() const { return count_ == 0; }
  std::span<const RectInt> Rects() const { return {rects_.data(), static_cast<size_t>(count_)}; }
  // The rectangle spanning them all.
  RectInt Bounds() const {
    RectInt out;
    for (const RectInt& r : Rects()) out = RectInt::Union(out, r);
    return out;
  }
  // The pixels they hold (they never overlap).
  long long Area() const {
    long long n = 0;
    for (const RectInt& r : Rects()) n += r.Area();
    return n;
  }

 private:
  // Overlapping or sharing an edge.
  static bool Touch(const RectInt& a, const RectInt& b) {
    return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
  }

  std::array<RectInt, kMax + 1> rects_{};
  int count_ = 0;
};

}  // namespace dabble
