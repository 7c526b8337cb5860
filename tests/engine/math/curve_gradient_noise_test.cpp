#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/noise.h"

namespace dabble {
namespace {

TEST(Curve, HermiteBetweenKeysAndClampedOutside) {
  // Ease-in-out from (0, 0) to (2, 1) with flat tangents: 3s^2 - 2s^3.
  const Curve flat({{2, 1, 0, 0}, {0, 0, 0, 0}});  // given out of order on purpose
  const struct {
    float t, expect;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0.15625f}, {1, 0.5f}, {1.5f, 0.84375f}, {2, 1}, {9, 1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(flat.Evaluate(c.t), c.expect) << c.t;
  EXPECT_EQ(flat.Evaluate(std::nanf("")), 0.0f);

  // Tangents: one segment 0..1, v 0 -> 0, out tangent 1, in tangent -1: s - s^2 ... h10 - h11*(-1).
  const Curve bump({{0, 0, 0, 1}, {1, 0, -1, 0}});
  // h10(s) + h11(s) * -1 = (s^3 - 2s^2 + s) - (s^3 - s^2) = s - s^2
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(bump.Evaluate(0.25f), 0.1875f);

  const Curve line = Curve::Linear(0, -1, 1, 1);
  EXPECT_FLOAT_EQ(line.Evaluate(0.25f), -0.5f);
  EXPECT_EQ(line.Evaluate(1), 1.0f);

  // Three keys: picks the right segment; keys hit exactly.
  const Curve three({{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 3, 2, 2}});
  EXPECT_EQ(three.Evaluate(1), 1.0f);
  EXPECT_FLOAT_EQ(three.Evaluate(1.5f), 0.5f * 1 + 0.5f * 3 + 0.125f * 1 - 0.125f * 2);

  EXPECT_EQ(Curve().Evaluate(3), 0.0f);
  EXPECT_EQ(Curve({{1, 7, 0, 0}}).Evaluate(-5), 7.0f);
  // Infinite tangent: a step holding the left value.
  const Curve step({{0, 2, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.9f), 2.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(Gradient, LinearBlendOfColourAndAlphaKeys) {
  const Gradient g({{{1, 0, 0, 0.3f}, 0.0f}, {{0, 0, 1, 0.3f}, 1.0f}, {{0, 1, 0, 0}, 0.5f}},
                   {{1.0f, 0.0f}, {0.0f, 0.25f}});
  const struct {
    float t;
    RgbaF expect;
  } cases[] = {
      {-1, {1, 0, 0, 1}},          {0, {1, 0, 0, 1}},    {0.125f, {0.75f, 0.25f, 0, 0.5f}},
      {0.25f, {0.5f, 0.5f, 0, 0}}, {0.5f, {0, 1, 0, 0}}, {0.75f, {0, 0.5f, 0.5f, 0}},
      {1, {0, 0, 1, 0}},           {2, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    const RgbaF r = g.Evaluate(c.t);
    EXPECT_FLOAT_EQ(r.r, c.expect.r) << c.t;
    EXPECT_FLOAT_EQ(r.g, c.expect.g) << c.t;
    EXPECT_FLOAT_EQ(r.b, c.expect.b) << c.t;
    EXPECT_FLOAT_EQ(r.a, c.expect.a) << c.t;
  }
  EXPECT_EQ(Gradient().Evaluate(0.3f), (RgbaF{1, 1, 1, 1}));
  EXPECT_EQ(Gradient({}, {}).Evaluate(0.3f), (RgbaF{1, 1, 1, 1}));
  EXPECT_EQ(Gradient({{{0.2f, 0.4f, 0.6f, 0}, 0.7f}}, {{0.5f, 0.1f}}).Evaluate(0.0f),
            (RgbaF{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST(Noise, SmoothBoundedAndDeterministic) {
  double sum = 0, sumSq = 0;
  int n = 0;
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 200; ++j) {
      const float x = -37.3f + i * 0.137f, y = 11.9f + j * 0.173f;
      const float v = PerlinNoise(x, y);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      // Continuity: a tiny step changes the value a little (gradient bounded by about 2.5).
      ASSERT_LE(std::fabs(PerlinNoise(x + 1e-3f, y) - v), 3e-3f);
      ASSERT_EQ(v, PerlinNoise(x, y));
      sum += v;
      sumSq += double(v) * v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      ++n;
    }
  }
  const double mean = sum / n;
  const double var = sumSq / n - mean * mean;
  EXPECT_NEAR(mean, 0.5, 0.05);
  EXPECT_GT(var, 0.005);  // not flat
  EXPECT_LT(lo, 0.25f);
  EXPECT_GT(hi, 0.75f);
  for (float x : {0.0f, 1.0f, -3.0f, 255.0f, 256.0f, 1e9f})
    EXPECT_EQ(PerlinNoise(x, 7.0f), 0.5f) << x;                            // lattice points
  EXPECT_NEAR(PerlinNoise(0.3f, 0.6f), PerlinNoise(256.3f, 0.6f), 1e-4f);  // period 256
  EXPECT_EQ(PerlinNoise(NAN, 1.0f), 0.5f);
  EXPECT_EQ(PerlinNoise(1.0f, INFINITY), 0.5f);
}

}  // namespace
}  // namespace dabble
