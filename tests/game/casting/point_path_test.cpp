/*
 * Tests that turn a percent along a chain of quadratic curves into a position, plus the Bezier
 * formulas underneath. Neighbouring curves share an end point, so seven points give three curves.
 * Distances measured at creation choose the curve and the parameter on it, and the current point
 * positions then give the result. Some tests empty the point list or entries of it by hand to
 * exercise naming and validation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/validation_report.h"
#include "game/casting/bezier.h"
#include "tests/game/casting/cast_test_rig.h"
#include "tests/support/vec_near.h"

namespace dabble::test {
namespace {

constexpr float kPointTolerance = 1e-6f;

class PointPathTest : public ::testing::Test {
 protected:
  PointPathTest() { scene.GetLog().ClearSinks(); }
  Scene scene;
};

TEST_F(PointPathTest, EvaluateByControlPolygonLength) {
  struct Sample {
    float percent;
    Vec3 expected;
  };
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    float length;
    std::vector<Sample> samples;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Lengths add the straight distances between neighbouring points, so "bent" has 2 + 2 = 4. There
  // 0.5 targets length 2, which is t = 0.5, and the weights 1/4, 1/2, 1/4 give x = 0.5 and y = 1 +
  // 0.5. In "two segments", 0.1 targets 0.4, which is t = 0.4 on the first segment of length 1.
  const std::vector<Case> cases = {
      {"straight",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       2.0f,
       {{0.5f, {1, 0, 0}},
        {0.0f, {0, 0, 0}},
        {1.0f, {2, 0, 0}},
        {1.7f, {2, 0, 0}},
        {-0.5f, {0, 0, 0}},
        {nan, {2, 0, 0}}}},
      // t = 0.5 on the curve is not its arc-length midpoint.
      {"bent", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}}, 4.0f, {{0.5f, {0.5f, 1.5f, 0}}}},
      // Segments of 1 and 3: at 0.25 the sum 1 does not exceed the target, so the second
      // segment gives its start (t = 0); at 0.5 the second segment is at t = 1/3.
      {"two segments",
       {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 1.5f, 0}, {1, 3, 0}},
       4.0f,
       {{0.25f, {1, 0, 0}}, {0.5f, {1, 1, 0}}, {0.1f, {0.4f, 0, 0}}, {1.0f, {1, 3, 0}}}},
  };
  for (const Case& c : cases) {
    PointPath& path = MakePath(scene, c.points, c.name);
    EXPECT_EQ(path.Length(), c.length) << c.name;
    EXPECT_EQ(path.PathScale(), 1.0f / c.length) << c.name;
    EXPECT_TRUE(test::VecNear(path.First(), c.points.front(), kPointTolerance)) << c.name;
    EXPECT_TRUE(test::VecNear(path.Last(), c.points.back(), kPointTolerance)) << c.name;
    for (const Sample& s : c.samples) {
      EXPECT_TRUE(test::VecNear(path.Evaluate(s.percent), s.expected, kPointTolerance))
          << std::string(c.name).append(" at ").append(std::to_string(s.percent));
    }
  }
}

TEST_F(PointPathTest, SecondSegmentUsesTheBezierOfItsOwnPoints) {
  PointPath& path = MakePath(scene, {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {3, 2, 0}, {1, 3, 0}});
  const auto& segments = path.Segments();
  ASSERT_EQ(segments.size(), 2u);
  const float d2 = segments[1].Distance();
  const float target = path.Length() * 0.6f;
  // The first segment has length 1 and d2 is about 5.064, so the target is about 3.639 and t about
  // 0.521. The comparison below has no tolerance, so regrouping this float arithmetic could change
  // the last bits and fail it.
  const float t = 1.0f - ((1.0f + d2) - target) / d2;
  EXPECT_EQ(path.Evaluate(0.6f), Bezier::GetPoint(Vec3(1, 0, 0), Vec3(3, 2, 0), Vec3(1, 3, 0), t));
}

TEST_F(PointPathTest, LengthsAreFixedAtCreationWhilePositionsAreLive) {
  PointPath& path = MakePath(scene, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  Transform& control = path.points[1]->Owner().GetTransform();
  // The control polygon is now longer than 2, but the stored length still maps 0.5 to t = 0.5. The
  // control's weight there is 1/2, so its new y of 4 gives 2.
  control.SetPosition(Vec3(1, 4, 0));
  EXPECT_EQ(path.Length(), 2.0f);
  EXPECT_EQ(path.Segments()[0].Distance(), 2.0f);
  EXPECT_TRUE(test::VecNear(path.Evaluate(0.5f), Vec3(1, 2, 0), kPointTolerance))
      << "moved control point";
  path.Owner().GetTransform().SetPosition(Vec3(0, 0, 5));
  EXPECT_TRUE(test::VecNear(path.Evaluate(0.0f), Vec3(0, 0, 5), kPointTolerance)) << "moved path";
}

// With length 0 the target is 0 for these percents, and the running sum of 0 does not exceed it,
// so evaluation falls through to the end point instead of dividing by a zero distance. PathScale
// is still 1 / 0, which is infinity in float arithmetic.
TEST_F(PointPathTest, ZeroLengthPathGivesItsEndEverywhere) {
  PointPath& path = MakePath(scene, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  EXPECT_EQ(path.Length(), 0.0f);
  EXPECT_TRUE(std::isinf(path.PathScale()));
  for (float p : {-1.0f, 0.0f, 0.5f, 2.0f})
    EXPECT_TRUE(test::VecNear(path.Evaluate(p), Vec3(1, 1, 1), kPointTolerance)) << "zero";
}

TEST_F(PointPathTest, GetPointsTakesTheChildrenAndNamesThem) {
  PointPath& path = MakePath(scene, std::vector<Vec3>(7, Vec3(0)));
  for (size_t i = 0; i < 7; ++i) path.Owner().Child(i).SetName("anything");
  path.points.clear();
  path.GetPoints();
  ASSERT_EQ(path.points.size(), 7u);
  const char* expected[] = {"Point (0)", "Controll (0)", "Point (1)", "Controll (1)",
                            "Point (2)", "Controll (2)", "Point (3)"};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(path.points[i].Get(), &path.Owner().Child(i).GetTransform());
    EXPECT_EQ(path.Owner().Child(i).Name(), expected[i]);
  }

  // Empty entries are skipped without advancing a counter.
  path.points[1] = nullptr;
  // Even entries are points and odd ones controls, each kind with its own counter. With 1 and 2
  // empty, entry 3 drops from "Controll (1)" to "Controll (0)" and entry 4 from "Point (2)" to
  // "Point (1)".
  path.points[2] = nullptr;
  path.NamePoints();
  EXPECT_EQ(path.Owner().Child(3).Name(), "Controll (0)");
  EXPECT_EQ(path.Owner().Child(4).Name(), "Point (1)");
}

// A complete path has an odd count of at least three points. A leftover point is reported and not
// used: six points give two segments over the first five, ending at x = 4.
TEST_F(PointPathTest, BadPointCountsAreReportedAndNeverReadPastThePoints) {
  struct Case {
    size_t count;
    size_t segments;
    bool error;
  };
  for (const Case c : {Case{0, 0, true}, Case{1, 0, true}, Case{2, 0, true}, Case{3, 1, false},
                       Case{4, 1, true}, Case{6, 2, true}, Case{7, 3, false}}) {
    SCOPED_TRACE(c.count);
    std::vector<Vec3> positions;
    for (size_t i = 0; i < c.count; ++i) positions.emplace_back(static_cast<float>(i), 0, 0);
    // A scene of its own keeps the paths of earlier cases out of this report.
    Scene local;
    local.GetLog().ClearSinks();
    PointPath& path = MakePath(local, positions);
    EXPECT_EQ(path.Segments().size(), c.segments);
    // Beyond the end: the last complete segment's end, or the last point without one.
    const Vec3 end =
        c.segments ? Vec3(2.0f * c.segments, 0, 0) : (c.count ? positions.back() : Vec3(0.0f));
    EXPECT_TRUE(test::VecNear(path.Evaluate(2.0f), end, kPointTolerance)) << "end";
    const ValidationReport report = ValidateScene(local);
    EXPECT_EQ(report.HasErrors(), c.error) << report.Text();
    if (c.error) {
      EXPECT_NE(report.Text().find("Path: PointPath.points"), std::string::npos);
    }
  }
}

TEST_F(PointPathTest, EmptyPointEntryIsReported) {
  PointPath& path = MakePath(scene, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  path.points[1] = nullptr;
  const ValidationReport report = ValidateScene(scene);
  EXPECT_NE(report.Text().find("entry 1 is not set"), std::string::npos) << report.Text();
}

TEST(BezierTest, QuadraticAndCubicPointsAndDerivatives) {
  const Vec3 a(0, 0, 0), b(1, 2, 0), c(2, 0, 0), d(3, 3, 3);
  EXPECT_EQ(Bezier::GetPoint(a, b, c, 0.5f), Vec3(1, 1, 0));
  EXPECT_EQ(Bezier::GetPoint(a, b, c, -1.0f), a);
  EXPECT_EQ(Bezier::GetPoint(a, b, c, 2.0f), c);
  EXPECT_EQ(Bezier::GetFirstDerivative(a, b, c, 0.0f), Vec3(2, 4, 0));
  // The quadratic derivative is not clamped.
  EXPECT_EQ(Bezier::GetFirstDerivative(a, b, c, 2.0f), Vec3(2, -12, 0));  // not clamped
  EXPECT_EQ(Bezier::GetPoint(a, b, c, d, 0.0f), a);
  EXPECT_EQ(Bezier::GetPoint(a, b, c, d, 1.5f), d);
  // The weights are 1/8, 3/8, 3/8, 1/8, so y = 3/8 * 2 + 1/8 * 3 = 1.125.
  EXPECT_EQ(Bezier::GetPoint(a, b, c, d, 0.5f), Vec3(1.5f, 1.125f, 0.375f));
  EXPECT_EQ(Bezier::GetFirstDerivative(a, b, c, d, 0.0f), Vec3(3, 6, 0));
  // Unlike the quadratic form, this one clamps: 5 becomes 1 and the result is 3 * (d - c).
  EXPECT_EQ(Bezier::GetFirstDerivative(a, b, c, d, 5.0f), Vec3(3, 9, 9));
}

}  // namespace
}  // namespace dabble::test
