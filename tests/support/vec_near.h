#pragma once
// Vector comparison for EXPECT_TRUE and ASSERT_TRUE, so that a failure is reported at the line
// that checks and shows both vectors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/vec.h"

namespace dabble::test {

// Every component of `actual` within `tolerance` of `expected` (a NaN never is).
inline ::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float tolerance) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure()
             << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
             << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z
             << "): component " << i << " is off by " << std::abs(actual[i] - expected[i]);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace dabble::test
