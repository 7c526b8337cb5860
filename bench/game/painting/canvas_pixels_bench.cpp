// Canvas kernels against their plain reference and against a memcpy of the same 4 MB, all on a
// 1024 canvas. Compare the ratios within one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <random>
#include <vector>

#include "game/painting/canvas_pixels.h"
#include "tests/support/canvas_reference.h"

namespace dabble {
namespace {

constexpr int kSize = 1024;
constexpr int kLength = kSize * kSize;

std::vector<Rgba32> RandomPixels(uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Rgba32> v(kLength);
  for (auto& p : v) {
    const uint32_t r = rng();
    p = {uint8_t(r), uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24)};
  }
  return v;
}

// A stencil like an authored mask: a filled shape (red 1) with a soft edge, zero outside.
std::vector<Rgba32> ShapeStencil() {
  std::vector<Rgba32> v(kLength);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - kSize / 2, dy = y - kSize / 2;
      const int d = dx * dx + dy * dy;
      const int inner = 380 * 380, outer = 420 * 420;
      const uint8_t red =
          d <= inner ? 255 : (d >= outer ? 0 : uint8_t(255 * (outer - d) / (outer - inner)));
      v[x + y * kSize] = {red, 0, 0, 255};
    }
  }
  return v;
}

std::vector<Rgba32> RandomStencil() {
  std::vector<Rgba32> v = RandomPixels(7);
  return v;
}

std::vector<RgbaF> Floats(const std::vector<Rgba32>& px) {
  std::vector<RgbaF> out(px.size());
  for (size_t i = 0; i < px.size(); ++i) out[i] = ToRgbaF(px[i]);
  return out;
}

const Rgba32 kColor{200, 60, 30, 230};

CanvasPixels FastCanvas(bool pattern, const std::vector<Rgba32>* stencil) {
  CanvasPixels c;
  c.SetCanvasSize(kSize);
  c.SetColor(kColor);
  c.Begin(RandomPixels(1));
  if (pattern) c.SetPattern(RandomPixels(2));
  if (stencil) c.SetStencil(*stencil);
  return c;
}

CanvasReference RefCanvas(bool pattern, const std::vector<Rgba32>* stencil) {
  CanvasReference c;
  c.canvasSize = kSize;
  c.color = kColor;
  c.canvasPixels = RandomPixels(1);
  c.Init();
  c.hasPattern = pattern;
  if (pattern) c.patternPixels = Floats(RandomPixels(2));
  c.hasStencil = stencil != nullptr;
  if (stencil) c.stencilPixels = Floats(*stencil);
  return c;
}

void BM_Memcpy4MB(benchmark::State& state) {
  std::vector<Rgba32> a = RandomPixels(1), b(kLength);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kLength * sizeof(Rgba32));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kLength * sizeof(Rgba32));
}
BENCHMARK(BM_Memcpy4MB);

// Soft stamp, radius 38, pattern and a stencil that is 1 under the stamp.
template <class Canvas>
void SoftStamp(benchmark::State& state, Canvas c) {
  int k = 0;
  for (auto _ : state) {
    const int x = 300 + (k * 37) % 400, y = 300 + (k * 53) % 400;
    ++k;
    c.PaintSoftDisc(x, y, 38);
    benchmark::ClobberMemory();
  }
}
void BM_SoftStamp38_Fast(benchmark::State& state) {
  static const auto stencil = ShapeStencil();
  SoftStamp(state, FastCanvas(true, &stencil));
}
void BM_SoftStamp38_Reference(benchmark::State& state) {
  static const auto stencil = ShapeStencil();
  SoftStamp(state, RefCanvas(true, &stencil));
}
BENCHMARK(BM_SoftStamp38_Fast);
BENCHMARK(BM_SoftStamp38_Reference);

// The same stamp in each form: 0 Portable (one write at a time), 1 Vector (whole rows); the x86
// paths stamp as Portable does.
void BM_SoftStamp38_Path(benchmark::State& state) {
  static const auto stencil = ShapeStencil();
  CanvasPixels c = FastCanvas(true, &stencil);
  c.SetKernelPath(static_cast<KernelPath>(state.range(0)));
  SoftStamp(state, std::move(c));
}
BENCHMARK(BM_SoftStamp38_Path)->DenseRange(0, 1);

void BM_HardStamp38_Fast(benchmark::State& state) {
  static const auto stencil = ShapeStencil();
  CanvasPixels c = FastCanvas(true, &stencil);
  int k = 0;
  for (auto _ : state) {
    c.PaintHardDisc(300 + (k * 37) % 400, 300 + (k * 53) % 400, 38, 1.0f);
    ++k;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HardStamp38_Fast);

void BM_Restore_Fast(benchmark::State& state) {
  CanvasPixels c = FastCanvas(false, nullptr);
  for (auto _ : state) {
    c.Restore();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kLength * sizeof(Rgba32));
}
BENCHMARK(BM_Restore_Fast);

// arg 0: authored-shape stencil; arg 1: random stencil (every red fractional, the worst case).
void BM_SetAllCanvasPixels_Fast(benchmark::State& state) {
  static const auto shape = ShapeStencil();
  static const auto random = RandomStencil();
  CanvasPixels c = FastCanvas(true, state.range(0) ? &random : &shape);
  for (auto _ : state) {
    c.SetAllCanvasPixels();
    benchmark::ClobberMemory();
  }
}
void BM_SetAllCanvasPixels_Reference(benchmark::State& state) {
  static const auto shape = ShapeStencil();
  static const auto random = RandomStencil();
  CanvasReference c = RefCanvas(true, state.range(0) ? &random : &shape);
  for (auto _ : state) {
    c.SetAllCanvasPixels();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SetAllCanvasPixels_Fast)->Arg(0)->Arg(1);
BENCHMARK(BM_SetAllCanvasPixels_Reference)->Arg(0)->Arg(1);

// Begin with a pending overlay: copy in the texture's pixels, bake, fill the backup.
// arg 0: random overlay (every alpha, the worst case); arg 1: a picture on a transparent field.
std::vector<Rgba32> Overlay(bool sparse) {
  std::vector<Rgba32> over = RandomPixels(3);
  if (sparse) {
    for (int i = 0; i < kLength; ++i) {
      const int x = i % kSize, y = i / kSize;
      if (x < 300 || x > 700 || y < 300 || y > 700) over[i].a = 0;
      else over[i].a = 255;
    }
  }
  return over;
}
void BM_InitBake_Fast(benchmark::State& state) {
  const auto over = Overlay(state.range(0));
  const auto source = RandomPixels(1);
  CanvasPixels c = FastCanvas(true, nullptr);
  for (auto _ : state) {
    c.Begin(source, over);
    benchmark::ClobberMemory();
  }
}
void BM_InitBake_Reference(benchmark::State& state) {
  const auto over = Floats(Overlay(state.range(0)));
  const auto source = RandomPixels(1);
  CanvasReference c = RefCanvas(true, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    c.overPixels = over;
    state.ResumeTiming();
    c.canvasPixels = source;
    c.Init();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InitBake_Fast)->Arg(0)->Arg(1);
BENCHMARK(BM_InitBake_Reference)->Arg(0)->Arg(1);

// The worst cases above (random stencil, random overlay) on each kernel path the machine has:
// arg 0 portable one pixel at a time, 1 portable vectors, 2 SSE2, 3 AVX2, 4 AVX-512.
void BM_SetAllCanvasPixels_Path(benchmark::State& state) {
  static const auto random = RandomStencil();
  const auto path = static_cast<KernelPath>(state.range(0));
  if (!CanvasKernels::Supports(path)) return state.SkipWithError("path not available here");
  CanvasPixels c = FastCanvas(true, &random);
  c.SetKernelPath(path);
  for (auto _ : state) {
    c.SetAllCanvasPixels();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SetAllCanvasPixels_Path)->DenseRange(0, 4);

void BM_InitBake_Path(benchmark::State& state) {
  const auto over = Overlay(false);
  const auto source = RandomPixels(1);
  const auto path = static_cast<KernelPath>(state.range(0));
  if (!CanvasKernels::Supports(path)) return state.SkipWithError("path not available here");
  CanvasPixels c = FastCanvas(true, nullptr);
  c.SetKernelPath(path);
  for (auto _ : state) {
    c.Begin(source, over);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InitBake_Path)->DenseRange(0, 4);

// Ratios measured inside one benchmark, the two sides taking turns so that both see the same
// load: the median of `samples` timings of each, in nanoseconds.
template <class A, class B>
std::pair<double, double> MedianPair(A a, B b, int samples) {
  std::vector<double> ta, tb;
  auto time = [](auto& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
        .count();
  };
  for (int k = 0; k < samples; ++k) {
    ta.push_back(time(a));
    tb.push_back(time(b));
  }
  std::sort(ta.begin(), ta.end());
  std::sort(tb.begin(), tb.end());
  return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

// The random-stencil fill on the fastest path against a memcpy of the same 4 MB.
void BM_Ratio_FillFastestOverMemcpy(benchmark::State& state) {
  static const auto random = RandomStencil();
  CanvasPixels c = FastCanvas(true, &random);
  std::vector<Rgba32> a = RandomPixels(1), b(kLength);
  for (auto _ : state) {
    const auto [fill, copy] =
        MedianPair([&] { c.SetAllCanvasPixels(); },
                   [&] { std::memcpy(b.data(), a.data(), kLength * sizeof(Rgba32)); }, 101);
    state.counters["fill_us"] = fill / 1000.0;
    state.counters["memcpy_us"] = copy / 1000.0;
    state.counters["fill_over_memcpy"] = fill / copy;
  }
  state.SetLabel(c.GetKernelPath() == KernelPath::Avx512 ? "AVX-512"
                 : c.GetKernelPath() == KernelPath::Avx2 ? "AVX2"
                 : c.GetKernelPath() == KernelPath::Sse2 ? "SSE2"
                                                         : "portable vectors");
}
BENCHMARK(BM_Ratio_FillFastestOverMemcpy)->Iterations(1)->Repetitions(3);

// The portable vector path (what ARM phones run) against SSE2, for the fill (random stencil) and
// the bake (random overlay).
void BM_Ratio_VectorOverSse2(benchmark::State& state) {
  if (!CanvasKernels::Supports(KernelPath::Sse2)) return state.SkipWithError("no SSE2 here");
  static const auto random = RandomStencil();
  CanvasPixels vector = FastCanvas(true, &random), sse2 = FastCanvas(true, &random);
  vector.SetKernelPath(KernelPath::Vector);
  sse2.SetKernelPath(KernelPath::Sse2);
  const auto over = Overlay(false);
  const auto source = RandomPixels(1);
  for (auto _ : state) {
    const auto [fillV, fillS] =
        MedianPair([&] { vector.SetAllCanvasPixels(); }, [&] { sse2.SetAllCanvasPixels(); }, 31);
    const auto [bakeV, bakeS] =
        MedianPair([&] { vector.Begin(source, over); }, [&] { sse2.Begin(source, over); }, 31);
    state.counters["fill_vector_us"] = fillV / 1000.0;
    state.counters["fill_sse2_us"] = fillS / 1000.0;
    state.counters["fill_vector_over_sse2"] = fillV / fillS;
    state.counters["bake_vector_us"] = bakeV / 1000.0;
    state.counters["bake_sse2_us"] = bakeS / 1000.0;
    state.counters["bake_vector_over_sse2"] = bakeV / bakeS;
  }
}
BENCHMARK(BM_Ratio_VectorOverSse2)->Iterations(1)->Repetitions(3);

// Memory of an active 1024 canvas with pattern, stencil and a pending overlay (which the canvas
// reads from the overlay texture itself, so it adds nothing of its own).
void BM_MemoryAllPresent(benchmark::State& state) {
  CanvasPixels c = FastCanvas(true, nullptr);
  c.SetStencil(RandomStencil());
  for (auto _ : state) benchmark::DoNotOptimize(c.MemoryBytes());
  CanvasReference r = RefCanvas(true, nullptr);
  r.hasStencil = true;
  r.stencilPixels = Floats(RandomStencil());
  r.overPixels = Floats(RandomPixels(3));
  const size_t refBytes =
      (r.canvasPixels.capacity() + r.canvasPixelsBackup.capacity()) * sizeof(Rgba32) +
      (r.patternPixels.capacity() + r.stencilPixels.capacity() + r.overPixels.capacity()) *
          sizeof(RgbaF);
  state.counters["canvasMiB"] = double(c.MemoryBytes()) / (1024.0 * 1024.0);
  state.counters["referenceMiB"] = double(refBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoryAllPresent)->Iterations(1);

}  // namespace
}  // namespace dabble
