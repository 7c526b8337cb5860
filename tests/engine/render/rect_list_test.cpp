#include "engine/render/rect_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace dabble {
namespace {

struct RectListCase {
  const char* what;
  std::vector<RectInt> added;
  size_t count;    // rectangles held afterwards
  long long area;  // pixels they hold
  RectInt bounds;
};

TEST(RectListTest, KeepsChangesApartAndMergesWhatMeets) {
  const RectListCase cases[] = {
      {"empty rectangles are ignored", {{}, {5, 5, 0, 3}}, 0, 0, {}},
      {"apart", {{0, 0, 2, 2}, {10, 10, 2, 2}}, 2, 8, {0, 0, 12, 12}},
      {"overlapping: their union", {{0, 0, 4, 4}, {2, 2, 4, 4}}, 1, 36, {0, 0, 6, 6}},
      {"sharing an edge: one", {{0, 0, 4, 4}, {4, 0, 4, 4}}, 1, 32, {0, 0, 8, 4}},
      {"a merge that grows into a third",
       {{0, 0, 2, 2}, {6, 0, 2, 2}, {1, 0, 6, 2}},
       1,
       16,
       {0, 0, 8, 2}},
      {"four apart",
       {{0, 0, 1, 1}, {10, 0, 1, 1}, {20, 0, 1, 1}, {30, 0, 1, 1}},
       4,
       4,
       {0, 0, 31, 1}},
      {"a fifth: the two whose union costs least become one",
       {{0, 0, 1, 1}, {10, 0, 1, 1}, {20, 0, 1, 1}, {30, 0, 1, 1}, {32, 0, 1, 1}},
       4,
       6,
       {0, 0, 33, 1}},
  };
  for (const RectListCase& c : cases) {
    SCOPED_TRACE(c.what);
    RectList list;
    for (const RectInt& r : c.added) list.Add(r);
    EXPECT_EQ(list.Rects().size(), c.count);
    EXPECT_EQ(list.Area(), c.area);
    EXPECT_EQ(list.Bounds(), c.bounds);
    for (const RectInt& r : c.added) {
      if (r.Empty()) continue;
      bool held = false;
      for (const RectInt& h : list.Rects()) held = held || RectInt::Intersect(h, r) == r;
      EXPECT_TRUE(held) << "every rectangle added lies in one held";
    }
  }
}

}  // namespace
}  // namespace dabble
