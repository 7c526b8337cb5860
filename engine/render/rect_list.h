#pragma once
// RectList: a few rectangles, never overlapping, that together hold every rectangle added to
// them: the changed parts of a texture, each sent as it is rather than as one rectangle spanning
// them all (two stamps at opposite corners are two small rectangles, not the whole texture, and a
// stroke across the canvas a staircase of them, not the box around it). Of a rectangle added,
// only the parts not held yet are kept; a part is joined to a held rectangle it touches when
// their union adds few pixels (an eighth, or a 64 x 64 block) and meets no other. Past kMax
// rectangles the two whose union adds the fewest pixels become one (with any that union then
// overlaps).
#include <array>
#include <span>

#include "engine/render/rect_int.h"

namespace dabble {

class RectList {
 public:
  static constexpr int kMax = 8;

  void Add(const RectInt& rect) {
    if (rect.Empty()) return;
    // The parts of `rect` outside every held rectangle.
    std::array<RectInt, kMaxParts> parts{};
    int partCount = 1;
    parts[0] = rect;
    for (int i = 0; i < count_ && partCount > 0; ++i) {
      std::array<RectInt, kMaxParts> rest{};
      int restCount = 0;
      for (int p = 0; p < partCount; ++p) {
        std::array<RectInt, 4> cut{};
        const int n = Subtract(parts[p], rects_[i], cut);
        if (restCount + n > kMaxParts) {
          // Too finely cut to follow: keep the whole rectangle, as one union.
          AddUnion(rect);
          return;
        }
        for (int k = 0; k < n; ++k) rest[restCount++] = cut[k];
      }
      parts = rest;
      partCount = restCount;
    }
    for (int p = 0; p < partCount; ++p) AddPart(parts[p]);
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
  static constexpr int kMaxParts = 16;
  static constexpr long long kSlackPixels = 64 * 64;

  static bool Overlap(const RectInt& a, const RectInt& b) {
    return !RectInt::Intersect(a, b).Empty();
  }
  // Overlapping or sharing an edge.
  static bool Touch(const RectInt& a, const RectInt& b) {
    return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
  }
  static long long Waste(const RectInt& a, const RectInt& b) {
    return RectInt::Union(a, b).Area() - a.Area() - b.Area();
  }
  // Their union adds at most an eighth of it, or so few pixels (a 64 x 64 block) that sending
  // them costs less than sending the two apart.
  static bool CheapToJoin(const RectInt& a, const RectInt& b) {
    const long long waste = Waste(a, b);
    return waste <= kSlackPixels || waste * 8 <= RectInt::Union(a, b).Area();
  }
  // `a` without `b`: up to four rectangles (below, above, left, right of the overlap).
  static int Subtract(const RectInt& a, const RectInt& b, std::array<RectInt, 4>& out) {
    const RectInt o = RectInt::Intersect(a, b);
    if (o.Empty()) {
      out[0] = a;
      return 1;
    }
    int n = 0;
    auto keep = [&](RectInt r) {
      if (!r.Empty()) out[static_cast<size_t>(n++)] = r;
    };
    keep({a.x, a.y, a.width, o.y - a.y});
    keep({a.x, o.YMax(), a.width, a.YMax() - o.YMax()});
    keep({a.x, o.y, o.x - a.x, o.height});
    keep({o.XMax(), o.y, a.XMax() - o.XMax(), o.height});
    return n;
  }

  // A part overlapping nothing held: joined to a held rectangle it touches when that is cheap
  // and the union overlaps no other, otherwise held on its own.
  void AddPart(const RectInt& part) {
    for (int i = 0; i < count_; ++i) {
      if (!Touch(rects_[i], part)) continue;
      const RectInt merged = RectInt::Union(rects_[i], part);
      if (!CheapToJoin(rects_[i], part)) continue;
      bool clear = true;
      for (int j = 0; j < count_ && clear; ++j) clear = j == i || !Overlap(rects_[j], merged);
      if (!clear) continue;
      rects_[i] = merged;
      JoinNeighbours(i);
      return;
    }
    rects_[count_++] = part;
    if (count_ > kMax) MergeCheapestPair();
  }

  // Joins to rectangle `i` those it touches, as AddPart joins a part, until none is left to join.
  void JoinNeighbours(int i) {
    for (int j = 0; j < count_; ++j) {
      if (j == i || !Touch(rects_[i], rects_[j])) continue;
      const RectInt merged = RectInt::Union(rects_[i], rects_[j]);
      if (!CheapToJoin(rects_[i], rects_[j])) continue;
      bool clear = true;
      for (int k = 0; k < count_ && clear; ++k)
        clear = k == i || k == j || !Overlap(rects_[k], merged);
      if (!clear) continue;
      rects_[i] = merged;
      rects_[j] = rects_[--count_];
      if (i == count_) i = j;  // rectangle i was the last: it moved into j's place
      j = -1;                  // the grown rectangle may now join one already passed
    }
  }

  // `rect` joined with every held rectangle it overlaps, and again with any the union meets.
  void AddUnion(RectInt rect) {
    for (int i = 0; i < count_;) {
      if (Overlap(rects_[i], rect)) {
        rect = RectInt::Union(rects_[i], rect);
        rects_[i] = rects_[--count_];
        i = 0;  // the grown rectangle may now meet one already passed
      } else {
        ++i;
      }
    }
    rects_[count_++] = rect;
    if (count_ > kMax) MergeCheapestPair();
  }

  void MergeCheapestPair() {
    int a = 0, b = 1;
    long long best = -1;
    for (int i = 0; i < count_; ++i) {
      for (int j = i + 1; j < count_; ++j) {
        const long long extra = Waste(rects_[i], rects_[j]);
        if (best < 0 || extra < best) best = extra, a = i, b = j;
      }
    }
    const RectInt merged = RectInt::Union(rects_[a], rects_[b]);
    rects_[b] = rects_[--count_];
    rects_[a] = rects_[--count_];
    AddUnion(merged);
  }

  std::array<RectInt, kMax + 1> rects_{};
  int count_ = 0;
};

}  // namespace dabble
