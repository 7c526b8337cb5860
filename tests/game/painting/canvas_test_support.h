#pragma once
// Shared helpers of the painting tests: hex pixel strings, float bits, and loading one state into
// both the optimised canvas and the plain reference.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/color.h"
#include "game/painting/canvas_pixels.h"
#include "tests/support/canvas_reference.h"

namespace dabble::test {

inline std::vector<Rgba32> HexPixels(const std::string& hex) {
  if (hex.size() % 8 != 0) throw std::runtime_error("pixel hex length not a multiple of 8");
  std::vector<Rgba32> out(hex.size() / 8);
  for (size_t i = 0; i < out.size(); ++i) {
    const uint32_t v = static_cast<uint32_t>(std::stoul(hex.substr(i * 8, 8), nullptr, 16));
    out[i] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  }
  return out;
}

inline std::string PixelsHex(const std::vector<Rgba32>& px) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (const Rgba32& p : px) {
    for (uint8_t b : {p.r, p.g, p.b, p.a}) {
      s += digits[b >> 4];
      s += digits[b & 15];
    }
  }
  return s;
}

inline float FloatBits(const std::string& hex) {
  const uint32_t v = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

inline std::vector<RgbaF> AsFloats(const std::vector<Rgba32>& px) {
  std::vector<RgbaF> out(px.size());
  for (size_t i = 0; i < px.size(); ++i) out[i] = ToRgbaF(px[i]);
  return out;
}

inline std::vector<Rgba32> Copy(std::span<const Rgba32> s) { return {s.begin(), s.end()}; }

// An active canvas of `size`² `pixels` in both forms, with the brush colour and an optional
// pattern and stencil (empty vector: none).
inline void LoadBoth(CanvasPixels& fast, CanvasReference& ref, int size, Rgba32 color,
                     const std::vector<Rgba32>& pixels, const std::vector<Rgba32>& pattern,
                     const std::vector<Rgba32>& stencil) {
  fast = CanvasPixels();
  fast.SetCanvasSize(size);
  fast.SetColor(color);
  fast.Begin(pixels);
  fast.SetPattern(pattern);
  fast.SetStencil(stencil);

  ref = CanvasReference();
  ref.canvasSize = size;
  ref.color = color;
  ref.canvasPixels = pixels;
  ref.Init();
  ref.hasPattern = !pattern.empty();
  ref.patternPixels = AsFloats(pattern);
  ref.hasStencil = !stencil.empty();
  ref.stencilPixels = AsFloats(stencil);
}

// The name of a kernel path, for parametrised test names.
inline std::string KernelPathName(const ::testing::TestParamInfo<KernelPath>& info) {
  switch (info.param) {
    case KernelPath::Portable: return "Portable";
    case KernelPath::Vector: return "Vector";
    case KernelPath::Sse2: return "Sse2";
    case KernelPath::Avx2: return "Avx2";
    case KernelPath::Avx512: return "Avx512";
  }
  return "Unknown";
}

// Every kernel path, whether or not this machine runs it.
inline auto AllKernelPaths() {
  return ::testing::Values(KernelPath::Portable, KernelPath::Vector, KernelPath::Sse2,
                           KernelPath::Avx2, KernelPath::Avx512);
}

}  // namespace dabble::test
