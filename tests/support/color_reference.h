#pragma once
// The float-to-byte conversion written the plain way, with a branch per case, beside which the
// branchless FloatToByte is checked for every float (bench/engine/math) and measured.
#include <cstdint>

namespace dabble {

inline uint8_t FloatToByteReference(float v) {
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v > 1.0f) v = 1.0f;
  const float s = v * 255.0f;
  const int t = static_cast<int>(s);
  const float frac = s - static_cast<float>(t);
  if (frac > 0.5f || (frac == 0.5f && (t & 1))) return static_cast<uint8_t>(t + 1);
  return static_cast<uint8_t>(t);
}

}  // namespace dabble
