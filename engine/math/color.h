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

// Float to byte: clamp to 0..1 (NaN -> 0), times 255, round half to even.
inline uint8_t FloatToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v > 1.0f) v = 1.0f;
  const float s = v * 255.0f;
  // s is in [0, 255]; exact round-half-to-even without library calls.
  const int t = static_cast<int>(s);
  const float frac = s - static_cast<float>(t);
  if (frac > 0.5f || (frac == 0.5f && (t & 1))) return static_cast<uint8_t>(t + 1);
  return static_cast<uint8_t>(t);
}

inline RgbaF ToRgbaF(Rgba32 c) {
  return {ByteToFloat(c.r), ByteToFloat(c.g), ByteToFloat(c.b), ByteToFloat(c.a)};
}

inline Rgba32 ToRgba32(RgbaF c) {
  return {FloatToByte(c.r), FloatToByte(c.g), FloatToByte(c.b), FloatToByte(c.a)};
}

}  // namespace dabble
