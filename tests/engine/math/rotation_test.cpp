/*
 * Checks the quaternion helpers against turns whose results are known by hand. Angles are in
 * degrees and positive turns follow the left-handed rule set out in the first test, which the
 * later tests rely on when they use AngleAxis for their expected values. Most comparisons accept
 * either sign of a quaternion, while arrival at a target is compared exactly.
 */
#include "engine/math/rotation.h"
#include "tests/support/vec_near.h"

#include <cmath>

#include <gtest/gtest.h>

namespace dabble {
namespace {

constexpr float kTol = 1e-5f;
// A quaternion stores the sine and cosine of half the angle, so a 90 degree turn holds these
// values.
const float kH = std::sqrt(0.5f);  // sin 45 = cos 45

// Same rotation: q and -q are equal as rotations.
void ExpectSameRotation(const Quat& a, const Quat& b, const char* what) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 1 or -1
  // means no angle at all.
  EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, kTol)
      << what << " got (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ")";
}

TEST(Rotation, LeftHandedTurnsOfVectors) {
  // The Euler rows pin the order. Euler(90, 90, 0) sends +Z to -Y by the X turn, and the Y turn
  // leaves it there; with Y first it would end at +X.
  const struct {
    const char* name;
    Quat q;
    Vec3 in, out;
  } cases[] = {
      {"+90 about Y turns +Z to +X", AngleAxis(90, {0, 1, 0}), {0, 0, 1}, {1, 0, 0}},
      {"+90 about Y turns +X to -Z", AngleAxis(90, {0, 1, 0}), {1, 0, 0}, {0, 0, -1}},
      {"+90 about X turns +Z to -Y", AngleAxis(90, {1, 0, 0}), {0, 0, 1}, {0, -1, 0}},
      {"+90 about Z turns +X to +Y", AngleAxis(90, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}},
      {"axis is normalised", AngleAxis(90, {0, 5, 0}), {0, 0, 1}, {1, 0, 0}},
      {"zero axis is identity", AngleAxis(90, {0, 0, 0}), {1, 2, 3}, {1, 2, 3}},
      // Euler applies Z, then X, then Y.
      {"euler x then y", Euler(90, 90, 0), {0, 0, 1}, {0, -1, 0}},
      {"euler z then y", Euler(0, 90, 90), {1, 0, 0}, {0, 1, 0}},
      {"euler z then x", Euler(90, 0, 90), {1, 0, 0}, {0, 0, 1}},
      {"euler y alone", Euler(Vec3(0, -90, 0)), {0, 0, 1}, {-1, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::VecNear(Rotate(c.q, c.in), c.out, kTol)) << c.name;
  const Quat q = AngleAxis(90, {0, 1, 0});
  EXPECT_NEAR(q.y, kH, kTol);
  EXPECT_NEAR(q.w, kH, kTol);
}

TEST(Rotation, LookRotation) {
  const Vec3 up(0, 1, 0);
  const struct {
    const char* name;
    Vec3 forward, up;
    Quat expect;
  } cases[] = {
      {"forward is identity", {0, 0, 1}, up, IdentityRotation()},
      {"right", {1, 0, 0}, up, AngleAxis(90, {0, 1, 0})},
      {"back", {0, 0, -1}, up, AngleAxis(180, {0, 1, 0})},
      {"unnormalised diagonal", {3, 0, 3}, up, AngleAxis(45, {0, 1, 0})},
      {"down-forward pitch", {0, -1, 1}, up, AngleAxis(45, {1, 0, 0})},
      {"rolled up", {0, 0, 1}, {1, 1, 0}, AngleAxis(-45, {0, 0, 1})},
      {"zero forward", {0, 0, 0}, up, IdentityRotation()},
      {"up parallel to forward", {0, 1, 0}, up, AngleAxis(-90, {1, 0, 0})},
      {"up opposite to forward", {0, -1, 0}, up, AngleAxis(90, {1, 0, 0})},
      {"zero up", {1, 0, 0}, {0, 0, 0}, AngleAxis(90, {0, 1, 0})},
      {"parallel along +Z", {0, 0, 2}, {0, 0, 1}, IdentityRotation()},
  };
  // Rows with a zero or parallel up vector give no sideways direction, yet must still yield a unit
  // rotation that faces forward.
  for (const auto& c : cases) {
    const Quat q = LookRotation(c.forward, c.up);
    ExpectSameRotation(q, c.expect, c.name);
    // The comparison above assumes unit length, so length is checked by itself.
    EXPECT_NEAR(Dot(q, q), 1.0f, kTol) << c.name;
    // A zero forward has no direction to compare, and dividing by its length would give NaN.
    if (SqrMagnitude(c.forward) > 0) {
      const Vec3 forward = c.forward / std::sqrt(SqrMagnitude(c.forward));
      EXPECT_TRUE(test::VecNear(Rotate(q, {0, 0, 1}), forward, kTol)) << c.name;
    }
  }
}

TEST(Rotation, FromToRotation) {
  ExpectSameRotation(FromToRotation({0, 0, 1}, {1, 0, 0}), AngleAxis(90, {0, 1, 0}), "z to x");
  ExpectSameRotation(FromToRotation({0, 0, 1}, {0, 0, -1}), AngleAxis(180, {0, 1, 0}), "z flip");
  // A half turn about any axis at right angles to X is a right answer, so only the turned vector
  // is checked. It ends at -1, not -2, because the lengths of the inputs do not count.
  EXPECT_TRUE(
      test::VecNear(Rotate(FromToRotation({1, 0, 0}, {-2, 0, 0}), {1, 0, 0}), {-1, 0, 0}, kTol))
      << "x flip";
  ExpectSameRotation(FromToRotation({1, 0, 0}, {0, 0, 0}), IdentityRotation(), "zero");
}

TEST(Rotation, SlerpUnclampedAndAngle) {
  const Quat id = IdentityRotation();
  const Quat y90 = AngleAxis(90, {0, 1, 0});
  ExpectSameRotation(SlerpUnclamped(id, y90, 0.5f), AngleAxis(45, {0, 1, 0}), "half");
  ExpectSameRotation(SlerpUnclamped(id, y90, 2.0f), AngleAxis(180, {0, 1, 0}), "beyond");
  ExpectSameRotation(SlerpUnclamped(id, y90, -1.0f), AngleAxis(-90, {0, 1, 0}), "before");
  ExpectSameRotation(SlerpUnclamped(id, y90, 0.0f), id, "start");
  ExpectSameRotation(SlerpUnclamped(id, y90, 1.0f), y90, "end");
  // Takes the shorter arc: -y90 is the same rotation as y90.
  const Quat negY90(-y90.w, -y90.x, -y90.y, -y90.z);
  // The dot of id and -y90 is about -0.71. Without flipping one sign the blend would go the long
  // way round.
  ExpectSameRotation(SlerpUnclamped(id, negY90, 0.5f), AngleAxis(45, {0, 1, 0}), "short arc");
  // Opposite quaternions are one rotation: the blend stays on it.
  ExpectSameRotation(SlerpUnclamped(y90, negY90, 0.5f), y90, "opposite quaternions");
  // Nearly equal rotations.
  ExpectSameRotation(SlerpUnclamped(id, AngleAxis(0.5f, {1, 0, 0}), 0.5f),
                     AngleAxis(0.25f, {1, 0, 0}), "tiny");

  // Exact equality holds because negating a factor only flips the sign of each product, so the sum
  // rounds alike in the same order.
  EXPECT_EQ(Dot(y90, negY90), -(y90.x * y90.x + y90.y * y90.y + y90.z * y90.z + y90.w * y90.w));
  EXPECT_NEAR(Angle(id, y90), 90.0f, 1e-3f);
  // 270 degrees one way is 90 the other way, and Angle reports the shorter.
  EXPECT_NEAR(Angle(id, AngleAxis(270, {0, 1, 0})), 90.0f, 1e-3f);
  EXPECT_NEAR(Angle(y90, negY90), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(id, AngleAxis(180, {1, 0, 0})), 180.0f, 1e-3f);
  EXPECT_EQ(Angle(y90, y90), 0.0f);
}

TEST(Rotation, RotateTowardsFollowsTurnRule) {
  const Quat id = IdentityRotation();
  const Quat y90 = AngleAxis(90, {0, 1, 0});
  ExpectSameRotation(RotateTowards(id, y90, 30), AngleAxis(30, {0, 1, 0}), "partial");
  // A negative budget turns away from the target: 30 degrees to the other side of id.
  ExpectSameRotation(RotateTowards(id, y90, -30), AngleAxis(-30, {0, 1, 0}), "negative budget");
  // Budget covering the angle lands on the target; so do near-equal rotations (c > 0.999999).
  const Quat near = AngleAxis(0.1f, {0, 1, 0});
  // The last row has a budget far below its 0.1 degree angle, but cos(0.05 degrees) is about
  // 0.9999996, above the threshold, so it arrives at once.
  const struct {
    const char* name;
    Quat from, to;
    float budget;
  } arrive[] = {{"budget covers", id, y90, 120},
                {"exact budget", id, y90, 90},
                {"already there", y90, y90, 0},
                {"within threshold", id, near, 0.0001f}};
  for (const auto& c : arrive) {
    const Quat r = RotateTowards(c.from, c.to, c.budget);
    // Compared exactly and with sign: arriving must return the target itself, not a computed
    // neighbour or its negative.
    EXPECT_EQ(r.x, c.to.x) << c.name;
    EXPECT_EQ(r.y, c.to.y) << c.name;
    EXPECT_EQ(r.z, c.to.z) << c.name;
    EXPECT_EQ(r.w, c.to.w) << c.name;
  }
}

}  // namespace
}  // namespace dabble
