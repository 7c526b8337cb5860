// Timing ratios of the forms a phone runs, for scripts/arm-check (which builds this for the
// build machine with DABBLE_NO_SIMD and for 64-bit ARM, run under qemu): the soft stamp of radius
// 38 through a pattern and a stencil, in each portable form and in the plain reference, and the
// float-to-byte conversion beside its plain reference. Ratios within one run only: under an
// emulator the absolute times mean nothing. Also checks FloatToByte against the reference for
// all 2^32 floats, and the row stamp's own conversion against FloatToByte for all but the NaNs,
// when asked with --every-float.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "game/painting/canvas_kernels_vector.h"
#include "game/painting/canvas_pixels.h"
#include "tests/support/canvas_reference.h"
#include "tests/support/color_reference.h"

namespace dabble {
namespace {

constexpr int kSize = 1024;
constexpr int kRadius = 38;

std::vector<Rgba32> Noise(uint32_t seed) {
  std::vector<Rgba32> v(static_cast<size_t>(kSize) * kSize);
  for (Rgba32& p : v) {
    seed = seed * 1664525u + 1013904223u;
    p = {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed)};
  }
  return v;
}

std::vector<RgbaF> Floats(const std::vector<Rgba32>& px) {
  std::vector<RgbaF> out(px.size());
  for (size_t i = 0; i < px.size(); ++i) out[i] = ToRgbaF(px[i]);
  return out;
}

// The best of five timings of `count` runs of `f`, in seconds.
double Best(int count, const std::function<void(int)>& f) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < count; ++k) f(k);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best) best = s;
  }
  return best;
}

int Run(bool everyFloat) {
  const Rgba32 color{200, 60, 30, 230};
  const std::vector<Rgba32> pixels = Noise(1), pattern = Noise(2);
  std::vector<Rgba32> stencil(pixels.size(), Rgba32{255, 0, 0, 255});
  auto at = [](int k, int& x, int& y) {
    x = 100 + (k * 37) % 800;
    y = 100 + (k * 53) % 800;
  };
  constexpr int kStamps = 400;

  CanvasReference ref;
  ref.canvasSize = kSize;
  ref.color = color;
  ref.canvasPixels = pixels;
  ref.Init();
  ref.hasPattern = ref.hasStencil = true;
  ref.patternPixels = Floats(pattern);
  ref.stencilPixels = Floats(stencil);
  const double reference = Best(kStamps, [&](int k) {
    int x, y;
    at(k, x, y);
    ref.PaintSoftDisc(x, y, kRadius);
  });

  int status = 0;
  for (const KernelPath path : {KernelPath::Portable, KernelPath::Vector}) {
    CanvasPixels fast;
    fast.SetCanvasSize(kSize);
    fast.SetColor(color);
    fast.Begin(pixels);
    fast.SetPattern(pattern);
    fast.SetStencil(stencil);
    fast.SetKernelPath(path);
    const double t = Best(kStamps, [&](int k) {
      int x, y;
      at(k, x, y);
      fast.PaintSoftDisc(x, y, kRadius);
    });
    std::printf("soft stamp r%d, %s form: %.2f x the reference (%.1f us against %.1f us)\n",
                kRadius, path == KernelPath::Portable ? "one-write" : "row-vector", reference / t,
                t / kStamps * 1e6, reference / kStamps * 1e6);
  }

  std::vector<float> channels(1u << 22);
  uint32_t seed = 7;
  for (float& f : channels) {
    seed = seed * 1664525u + 1013904223u;
    f = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 1.1f - 0.05f;
  }
  std::vector<uint8_t> bytes(channels.size());
  const double branchless = Best(4, [&](int) {
    for (size_t i = 0; i < channels.size(); ++i) bytes[i] = FloatToByte(channels[i]);
  });
  const double branching = Best(4, [&](int) {
    for (size_t i = 0; i < channels.size(); ++i) bytes[i] = FloatToByteReference(channels[i]);
  });
  std::printf("float to byte: %.2f x the branching form\n", branching / branchless);

  if (everyFloat) {
    uint32_t bits = 0, differ = 0;
    do {
      float v;
      std::memcpy(&v, &bits, sizeof v);
      differ += FloatToByte(v) != FloatToByteReference(v);
    } while (++bits != 0);
    std::printf("float to byte: %u of 2^32 floats differ from the branching form\n", differ);
    if (differ) status = 1;
    // The row stamp's own conversion, four lanes at a time, for every float but the NaNs.
    constexpr size_t kBatch = 1 << 16;
    std::vector<float> v(kBatch);
    std::vector<uint8_t> out(kBatch);
    uint64_t rowDiffer = 0;
    for (uint64_t first = 0; first < (uint64_t{1} << 32); first += kBatch) {
      for (size_t k = 0; k < kBatch; ++k) {
        const uint32_t b = static_cast<uint32_t>(first + k);
        std::memcpy(&v[k], &b, sizeof b);
      }
      vec::UnitsToBytes(v.data(), out.data(), kBatch);
      for (size_t k = 0; k < kBatch; ++k) {
        rowDiffer += !std::isnan(v[k]) && out[k] != FloatToByte(v[k]);
      }
    }
    std::printf("row stamp's float to byte: %llu of the non-NaN floats differ from FloatToByte\n",
                static_cast<unsigned long long>(rowDiffer));
    if (rowDiffer) status = 1;
  }
  return status;
}

}  // namespace
}  // namespace dabble

int main(int argc, char** argv) {
  const bool everyFloat = argc > 1 && std::strcmp(argv[1], "--every-float") == 0;
  return dabble::Run(everyFloat);
}
