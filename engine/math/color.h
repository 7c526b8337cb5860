#pragma once
// Colours: RgbaF (four floats, nominally 0..1) and Rgba32 (four bytes r, g, b, a).
// The conversions are exact and identical on every machine: byte -> float divides by 255 in
// single precision; float -> byte clamps to 0..1 (NaN becomes 0), multiplies by 255 and rounds
// to nearest with ties to even.
#include <cstdint>

namespace dabble {

struct RgbaF {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const RgbaF&, const RgbaF&) = default;
};

struct Rgba32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba32&, const Rgba32&) = default;
};

// Byte to float: b / 255 in single precision.
inline float ByteToFloat(uint8_t b) { return static_cast<float>(b) / 255.0f; }

// Float to byte: clamp to 0..1 (NaN -> 0), times 255, round half to even. Without branches, so
// that the kernels' lanes stay in vector registers: adding 2^23 to a value in 0..255 leaves no
// bits below the units, so the add itself rounds to the nearest integer (ties to even, the
// default rounding mode), and subtracting 2^23 again is exact.
inline uint8_t FloatToByte(float v) {
  constexpr float kRound = 8388608.0f;  // 2^23
  v = 0.0f < v ? v : 0.0f;              // NaN fails the test: 0
  v = v < 1.0f ? v : 1.0f;
  return static_cast<uint8_t>(static_cast<int>((v * 255.0f + kRound) - kRound));
}

inline RgbaF ToRgbaF(Rgba32 c) {
  return {ByteToFloat(c.r), ByteToFloat(c.g), ByteToFloat(c.b), ByteToFloat(c.a)};
}

inline Rgba32 ToRgba32(RgbaF c) {
  return {FloatToByte(c.r), FloatToByte(c.g), FloatToByte(c.b), FloatToByte(c.a)};
}

}  // namespace dabble
