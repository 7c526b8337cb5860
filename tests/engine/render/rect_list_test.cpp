/*
 * A table of rectangle sequences is added, one sequence to a fresh RectList per row, and the
 * resulting list is compared with the expected count, pixel area and bounds. Two rules are checked
 * for each row as well: the held rectangles are pairwise disjoint, and together they cover each
 * rectangle that was added.
 */
#include "engine/render/rect_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace dabble {
namespace {

struct RectListCase {
  const char* what;
  std::vector<RectInt> added;
  // Exact when area is given; just an upper limit when area is -1.
  size_t count;    // rectangles held afterwards
  long long area;  // pixels they hold (-1: under three quarters of the bounds)
  RectInt bounds;
};

TEST(RectListTest, KeepsChangesApartAndMergesWhatMeets) {
  // A stroke of overlapping stamps down a diagonal: the box around it is 400 x 400.
  std::vector<RectInt> stroke;
  for (int k = 0; k < 7; ++k) stroke.push_back({k * 50, k * 50, 100, 100});
  // Two 4 x 4 squares cover 28 pixels but are held as their 6 x 6 box of 36, while the 400 x 400
  // pair stays at 2 * 160000 - 40000 = 280000 instead of a 360000 box. With the ninth, x = 70 and
  // x = 72 join into a 3 x 1 strip: 7 + 3 = 10 pixels.
  const RectListCase cases[] = {
      {"empty rectangles are ignored", {{}, {5, 5, 0, 3}}, 0, 0, {}},
      {"apart", {{0, 0, 2, 2}, {10, 10, 2, 2}}, 2, 8, {0, 0, 12, 12}},
      {"overlapping corners, small: their union",
       {{0, 0, 4, 4}, {2, 2, 4, 4}},
       1,
       36,
       {0, 0, 6, 6}},
      {"overlapping corners, large: only the pixels",
       {{0, 0, 400, 400}, {200, 200, 400, 400}},
       3,
       280000,
       {0, 0, 600, 600}},
      {"overlapping along a side: their union",
       {{0, 0, 400, 400}, {200, 0, 400, 400}},
       1,
       240000,
       {0, 0, 600, 400}},
      {"held already", {{0, 0, 8, 8}, {2, 2, 3, 3}}, 1, 64, {0, 0, 8, 8}},
      {"sharing an edge: one", {{0, 0, 4, 4}, {4, 0, 4, 4}}, 1, 32, {0, 0, 8, 4}},
      {"a merge that grows into a third",
       {{0, 0, 2, 2}, {6, 0, 2, 2}, {1, 0, 6, 2}},
       1,
       16,
       {0, 0, 8, 2}},
      {"eight apart",
       {{0, 0, 1, 1},
        {10, 0, 1, 1},
        {20, 0, 1, 1},
        {30, 0, 1, 1},
        {40, 0, 1, 1},
        {50, 0, 1, 1},
        {60, 0, 1, 1},
        {70, 0, 1, 1}},
       8,
       8,
       {0, 0, 71, 1}},
      {"a ninth: the two whose union costs least become one",
       {{0, 0, 1, 1},
        {10, 0, 1, 1},
        {20, 0, 1, 1},
        {30, 0, 1, 1},
        {40, 0, 1, 1},
        {50, 0, 1, 1},
        {60, 0, 1, 1},
        {70, 0, 1, 1},
        {72, 0, 1, 1}},
       8,
       10,
       {0, 0, 73, 1}},
      {"a diagonal stroke: a staircase, not its box", stroke, 8, -1, {0, 0, 400, 400}},
  };
  for (const RectListCase& c : cases) {
    SCOPED_TRACE(c.what);
    RectList list;
    for (const RectInt& r : c.added) list.Add(r);
    EXPECT_LE(list.Rects().size(), c.count);
    if (c.area >= 0) {
      EXPECT_EQ(list.Rects().size(), c.count);
      EXPECT_EQ(list.Area(), c.area);
    } else {
      // For the stroke the limit is 160000 * 3 / 4 = 120000.
      EXPECT_LT(list.Area(), c.bounds.Area() * 3 / 4);
    }
    EXPECT_EQ(list.Bounds(), c.bounds);
    for (size_t i = 0; i < list.Rects().size(); ++i) {
      for (size_t j = i + 1; j < list.Rects().size(); ++j) {
        EXPECT_TRUE(RectInt::Intersect(list.Rects()[i], list.Rects()[j]).Empty())
            << "held rectangles never overlap";
      }
    }
    for (const RectInt& r : c.added) {
      // This sum is exact because the held rectangles are disjoint; a pixel held twice would count
      // twice.
      long long held = 0;
      for (const RectInt& h : list.Rects()) held += RectInt::Intersect(h, r).Area();
      EXPECT_EQ(held, r.Area()) << "every pixel added is held";
    }
  }
}

}  // namespace
}  // namespace dabble
