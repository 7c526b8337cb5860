#include "engine/math/move.h"

#include <gtest/gtest.h>

namespace dabble {
namespace {

TEST(Move, ScalarMoveTowards) {
  const struct {
    float from, to, d, expect;
  } cases[] = {
      {0, 1, 0.25f, 0.25f},     {0, 1, 1, 1}, {0, 1, 2, 1},
      {0, -1, 0.25f, -0.25f},   {3, 3, 0, 3}, {0, 1, -0.5f, -0.5f},
      {0.1f, 0.3f, 0.2f, 0.3f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MoveTowards(c.from, c.to, c.d), c.expect) << c.from << "->" << c.to << " by " << c.d;
}

TEST(Move, VectorMoveTowardsReachesWithinStep) {
  const struct {
    Vec3 from, to;
    float d;
    Vec3 expect;
  } cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},        // exactly the step: arrives
      {{0, 0, 0}, {3, 4, 0}, 2, {1.2f, 1.6f, 0}},  // d / |d| * step
      {{1, 1, 1}, {1, 1, 1}, -1, {1, 1, 1}},       // zero distance arrives even backwards
      {{0, 0, 0}, {0, 0, 0.5f}, 0.5f, {0, 0, 0.5f}},
      {{0, 0, 0}, {0, 0, 2}, -1, {0, 0, -1}},  // negative step moves away
      {{0, 0, 0}, {0, 0, 2}, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Vec3 r = MoveTowards(c.from, c.to, c.d);
    EXPECT_FLOAT_EQ(r.x, c.expect.x);
    EXPECT_FLOAT_EQ(r.y, c.expect.y);
    EXPECT_FLOAT_EQ(r.z, c.expect.z);
  }
  // Arrival returns the target's exact bytes, not a recomputed near value.
  const Vec3 target(0.1f, 0.7f, 0.3f);
  EXPECT_EQ(MoveTowards(Vec3(0.1f, 0.2f, 0.3f), target, 0.5f), target);
  EXPECT_EQ(MoveTowards(Vec2(0, 0), Vec2(0, 3), 1.0f), Vec2(0, 1));
}

TEST(Move, LerpClampsAndKeepsOrder) {
  EXPECT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
  EXPECT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_EQ(Lerp(Vec3(0, 0, 0), Vec3(2, 4, 8), 2.0f), Vec3(2, 4, 8));
  // a + (b - a) * t, evaluated in that order.
  const float a = 0.1f, b = 0.7f, t = 0.3f;
  EXPECT_EQ(Lerp(a, b, t), a + (b - a) * t);
  EXPECT_EQ(SqrMagnitude(Vec3(1, 2, 3)), 14.0f);
  EXPECT_EQ(SqrMagnitude(Vec2(3, 4)), 25.0f);
}

}  // namespace
}  // namespace dabble
