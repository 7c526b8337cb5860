/*
 * Compares EaseValue with reference formulas computed in double, allowing 2e-6 because EaseValue
 * is given a float. Families whose out and in-out curves mirror the in curve share one table that
 * holds only the in formula, while Linear, Back and Elastic are compared separately. The other
 * tests cover the end points and the overshoot, amplitude and period parameters.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace dabble {
namespace {

// The standard easing equations in their usual (t, b, c, d) form, in double precision, with
// b = 0, c = 1, d = 1.
constexpr double kPi = 3.14159265358979323846;
// Four pieces of one parabola, with 7.5625 = 2.75^2, so the first reaches exactly 1 at t = 1/2.75.
// The others touch 1 at their ends and dip to 0.75, 0.9375 and 0.984375 between them.
double OutBounceRef(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
double ElasticRef(double t, int kind, double a, double p) {  // kind 0 in, 1 out, 2 in-out
  // The ends are returned directly because the in formula does not quite reach 0: with p = 0.3 it
  // would leave about -0.0005 at t = 0.
  if (t == 0) return 0;
  if (t == 1) return 1;
  if (p == 0) p = 0.3;
  double s;
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    // At a = 1 this equals the p / 4 above, as asin(1) is a quarter turn. For a = 2, p = 0.5 it
    // gives 0.5 / 12, about 0.0417.
    s = p / (2 * kPi) * std::asin(1 / a);
  }
  if (kind == 0) return -(a * std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p));
  if (kind == 1) return a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
  t *= 2;
  if (t < 1) return -0.5 * (a * std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p));
  return a * std::pow(2, -10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p) * 0.5 + 1;
}
// Half an in curve, then its mirror image about (0.5, 0.5). With quad at t = 0.75 that is 1 -
// in(0.5) / 2 = 0.875.
double InOut(double t, const std::function<double(double)>& in) {
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

struct Family {
  const char* name;
  Ease in, out, inOut;
  std::function<double(double)> ref;  // the in curve; out and in-out follow by symmetry
};

TEST(Ease, EveryFamilyMatchesTheStandardFormulas) {
  const double s = 1.70158;
  const Family families[] = {
      {"sine", Ease::InSine, Ease::OutSine, Ease::InOutSine,
       [](double t) { return 1 - std::cos(t * kPi / 2); }},
      {"quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, [](double t) { return t * t; }},
      {"cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
       [](double t) { return t * t * t; }},
      {"quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
       [](double t) { return std::pow(t, 4); }},
      {"quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
       [](double t) { return std::pow(t, 5); }},
      {"expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
       [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
      {"circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
       [](double t) { return 1 - std::sqrt(1 - t * t); }},
      {"bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
       [](double t) { return 1 - OutBounceRef(1 - t); }},
  };
  const double points[] = {0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1};
  for (const Family& f : families) {
    for (double t : points) {
      const float tf = static_cast<float>(t);
      EXPECT_NEAR(EaseValue(f.in, tf), f.ref(t), 2e-6) << f.name << " in " << t;
      // The out curve is the in curve turned around: quad at t = 0.25 gives 1 - 0.75^2 = 0.4375.
      EXPECT_NEAR(EaseValue(f.out, tf), 1 - f.ref(1 - t), 2e-6) << f.name << " out " << t;
      // In-out expo is defined piecewise with its own end points; the symmetric form holds too.
      EXPECT_NEAR(EaseValue(f.inOut, tf), InOut(t, f.ref), 2e-6) << f.name << " in-out " << t;
    }
  }
  for (double t : points) {
    const float tf = static_cast<float>(t);
    EXPECT_EQ(EaseValue(Ease::Linear, tf), tf);
    // Back, with the standard in-out widening of the overshoot (s * 1.525).
    const double s2 = s * 1.525;
    const double inBack = t * t * ((s + 1) * t - s);
    const double outBack = (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1;
    // u runs from 0 to 2. Both halves meet at 0.5 when u = 1, and the second ends at exactly 1
    // when u = 2.
    const double u = 2 * t;
    const double inOutBack = u < 1 ? 0.5 * (u * u * ((s2 + 1) * u - s2))
                                   : 0.5 * ((u - 2) * (u - 2) * ((s2 + 1) * (u - 2) + s2) + 2);
    EXPECT_NEAR(EaseValue(Ease::InBack, tf), inBack, 2e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::OutBack, tf), outBack, 2e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::InOutBack, tf), inOutBack, 2e-6) << t;
    // The zeros pick the defaults in ElasticRef, amplitude 1 and period 0.3, which EaseValue must
    // also use when it gets no parameters.
    EXPECT_NEAR(EaseValue(Ease::InElastic, tf), ElasticRef(t, 0, 0, 0), 2e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::OutElastic, tf), ElasticRef(t, 1, 0, 0), 2e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::InOutElastic, tf), ElasticRef(t, 2, 0, 0), 2e-6) << t;
  }
}

TEST(Ease, EndPointsAndDefault) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  // Walks the enum by number, so an ease placed after InOutBounce would not be covered.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << e;
  }
}

TEST(Ease, BackOvershootAndElasticAmplitudeAndPeriod) {
  const double points[] = {0.1, 0.3, 0.5, 0.7, 0.9};
  for (double t : points) {
    const float tf = static_cast<float>(t);
    // Overshoot 0.25: t^2 ((s + 1) t - s).
    EaseParams back;
    back.overshoot = 0.25f;
    EXPECT_NEAR(EaseValue(Ease::InBack, tf, back), t * t * (1.25 * t - 0.25), 2e-6);
    EXPECT_NEAR(EaseValue(Ease::OutBack, tf, back), (t - 1) * (t - 1) * (1.25 * (t - 1) + 0.25) + 1,
                2e-6);
    // Amplitude below 1 counts as 1.
    EaseParams small;
    small.amplitude = 0.25f;
    // Compared exactly: a raised amplitude must take the same path as the default one, not just
    // come close.
    EXPECT_EQ(EaseValue(Ease::OutElastic, tf, small), EaseValue(Ease::OutElastic, tf));
    EaseParams big;
    big.amplitude = 2.0f;
    big.period = 0.5f;
    EXPECT_NEAR(EaseValue(Ease::OutElastic, tf, big), ElasticRef(t, 1, 2, 0.5), 2e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::InElastic, tf, big), ElasticRef(t, 0, 2, 0.5), 2e-6) << t;
    EXPECT_NEAR(EaseValue(Ease::InOutElastic, tf, big), ElasticRef(t, 2, 2, 0.5), 2e-6) << t;
  }
  // Back really overshoots; elastic swings past 1.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  // OutBack mirrors InBack, so this is 1 minus the value just tested at 0.2, about 1.046.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
  // With the default period the sine is at 30 degrees here, so the value is 1 + 0.5 * 0.5 = 1.25.
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace dabble
