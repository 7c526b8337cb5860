#include "engine/math/color.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace dabble {
namespace {

// Independent reference: clamp, multiply in single precision, round with the library's
// round-half-to-even (the default rounding mode).
uint8_t ReferenceFloatToByte(float v) {
  if (std::isnan(v)) return 0;
  const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<uint8_t>(std::nearbyint(c * 255.0f));
}

TEST(Color, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const uint8_t byte = static_cast<uint8_t>(b);
    EXPECT_EQ(ByteToFloat(byte), static_cast<float>(b) / 255.0f);
    EXPECT_EQ(FloatToByte(ByteToFloat(byte)), byte) << b;
  }
  const Rgba32 c{1, 128, 254, 255};
  EXPECT_EQ(ToRgba32(ToRgbaF(c)), c);
}

TEST(Color, TiesRoundToEven) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  int ties = 0;
  for (int k = 0; k < 255; ++k) {
    // Floats whose product with 255 is exactly k + 0.5.
    const float target = static_cast<float>(k) + 0.5f;
    float v = target / 255.0f;
    for (int step = 0; step < 4; ++step, v = std::nextafter(v, 2.0f)) {
      if (v * 255.0f != target) continue;
      ++ties;
      EXPECT_EQ(FloatToByte(v), (k % 2 == 0) ? k : k + 1) << "k=" << k;
    }
  }
  // 0.5 * 255 = 127.5 exactly, and several more of them exist.
  EXPECT_EQ(FloatToByte(0.5f), 128);
  EXPECT_GT(ties, 10);
}

TEST(Color, OutOfRangeAndNotANumber) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    uint8_t out;
  } cases[] = {
      {-0.0f, 0},         {-1.0f, 0},          {-inf, 0},
      {std::nanf(""), 0}, {-std::nanf(""), 0}, {1.0f, 255},
      {1.5f, 255},        {inf, 255},          {std::numeric_limits<float>::denorm_min(), 0}};
  for (const auto& c : cases) EXPECT_EQ(FloatToByte(c.in), c.out) << c.in;
}

// Walks float bit patterns across 0..1 (a stride plus both neighbours of every half-way product)
// against the reference rounding.
TEST(Color, MatchesReferenceRounding) {
  const uint32_t oneBits = 0x3F800000u;
  for (uint32_t bits = 0; bits <= oneBits; bits += 4093) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    ASSERT_EQ(FloatToByte(v), ReferenceFloatToByte(v)) << bits;
  }
  for (int k = 0; k < 256; ++k) {
    const float mid = (static_cast<float>(k) + 0.5f) / 255.0f;
    float v = mid;
    for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 16; ++i, v = std::nextafter(v, 2.0f))
      ASSERT_EQ(FloatToByte(v), ReferenceFloatToByte(v)) << v;
  }
}

}  // namespace
}  // namespace dabble
