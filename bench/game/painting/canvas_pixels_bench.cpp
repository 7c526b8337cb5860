// Canvas kernels against their plain reference and against a memcpy of the same 4 MB, all on a
// 1024 canvas. Compare the ratios within one run. The Cold benchmarks at the end run the fill and
// the bake from caches emptied before each timing and give their distance from the memory floor;
// they read a level's stencil from the content folder, so run them from build/release when the
// build used ccache's base folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/encoded_image.h"
#include "game/painting/canvas_kernels_vector.h"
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

// The row stamp's float-to-byte step against FloatToByte for every float that is not NaN (too
// slow for every test run, so a benchmark that fails on the first difference).
void BM_RowStampToByte_EqualsFloatToByteForEveryFloat(benchmark::State& state) {
  constexpr size_t kBatch = 1 << 16;
  std::vector<float> v(kBatch);
  std::vector<uint8_t> bytes(kBatch);
  for (auto _ : state) {
    for (uint64_t first = 0; first < (uint64_t{1} << 32); first += kBatch) {
      for (size_t k = 0; k < kBatch; ++k) {
        const uint32_t bits = static_cast<uint32_t>(first + k);
        std::memcpy(&v[k], &bits, sizeof bits);
      }
      vec::UnitsToBytes(v.data(), bytes.data(), kBatch);
      for (size_t k = 0; k < kBatch; ++k) {
        if (std::isnan(v[k]) || bytes[k] == FloatToByte(v[k])) continue;
        const std::string at = "differs at bits " + std::to_string(first + k) + ": " +
                               std::to_string(bytes[k]) + " instead of " +
                               std::to_string(FloatToByte(v[k]));
        return state.SkipWithError(at.c_str());
      }
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) << 32);
}
BENCHMARK(BM_RowStampToByte_EqualsFloatToByteForEveryFloat)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// ---- From cold caches, against the memory floor ----
// The floor of a kernel is the time a memcpy would take to move the bytes the kernel must read
// and write, at the bandwidth a memcpy of the canvas's 4 MB reaches from cold caches in the same
// benchmark: bytes touched / measured bandwidth. over_floor is the kernel's time over that floor
// (1 would be a kernel as fast as the memory lets it be).

constexpr size_t kLine = 64;  // cache line

// The largest cache's size as the system reports it (64 MiB when it cannot be read).
size_t LastLevelCacheBytes() {
  size_t best = 0;
  int bestLevel = 0;
  for (int index = 0; index < 10; ++index) {
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index);
    std::ifstream levelFile(dir + "/level"), sizeFile(dir + "/size");
    int level = 0;
    std::string size;
    if (!(levelFile >> level) || !(sizeFile >> size) || size.empty()) continue;
    size_t bytes = std::stoul(size);
    if (size.back() == 'K') bytes <<= 10;
    if (size.back() == 'M') bytes <<= 20;
    if (level > bestLevel) best = bytes, bestLevel = level;
  }
  return best ? best : size_t{64} << 20;
}

// Reads one byte of every line of a buffer twice the size of the last-level cache, which leaves
// none of the canvas's arrays in any cache. Reading keeps the buffer's lines clean, so evicting
// them during the next timing costs no write-back.
class CacheFlush {
 public:
  CacheFlush() : buffer_(2 * LastLevelCacheBytes(), 1) {}
  void operator()() {
    unsigned sum = 0;
    for (size_t i = 0; i < buffer_.size(); i += kLine) sum += buffer_[i];
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }

 private:
  std::vector<uint8_t> buffer_;
};

// A shipped level's stencil texture (the dinosaur's: a body with a soft rim), empty when it
// cannot be read or is not canvas-sized (`error` says why).
std::vector<Rgba32> LevelStencil(std::string& error) {
  const auto file =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
      "content" / "game" / "characters" / "dinosaur_stencil.png";
  const auto image = EncodedImage::FromFile(file, error);
  const auto texture = image ? image->Decode(error) : nullptr;
  if (!texture) return {};
  if (texture->Width() != kSize || texture->Height() != kSize) {
    error = file.string() + " is not " + std::to_string(kSize) + " pixels square";
    return {};
  }
  return texture->GetPixels32();
}

// The bytes a fill through `stencil` with a pattern must move: every stencil byte, and the
// pattern's and the canvas's lines (read, and the canvas's written back) wherever a line holds a
// pixel under a stencil above 0; a pixel under 0 keeps its bytes, and no form reads it.
double FillBytesTouched(const std::vector<Rgba32>& stencil) {
  constexpr size_t kPixelsPerLine = kLine / sizeof(Rgba32);
  size_t lines = 0;
  for (size_t i = 0; i < stencil.size(); i += kPixelsPerLine) {
    bool any = false;
    for (size_t j = i; j < i + kPixelsPerLine; ++j) any |= stencil[j].r != 0;
    lines += any;
  }
  return double(stencil.size()) + 3.0 * double(lines * kLine);
}

// The bytes an overlay bake must move: the overlay read, canvas and backup written, and the
// source read wherever a line of the overlay holds an alpha below 255 (over 255 the overlay's
// own colour is the result).
double BakeBytesTouched(const std::vector<Rgba32>& over) {
  constexpr size_t kPixelsPerLine = kLine / sizeof(Rgba32);
  size_t lines = 0;
  for (size_t i = 0; i < over.size(); i += kPixelsPerLine) {
    bool any = false;
    for (size_t j = i; j < i + kPixelsPerLine; ++j) any |= over[j].a != 255;
    lines += any;
  }
  return 3.0 * double(over.size() * sizeof(Rgba32)) + double(lines * kLine);
}

// Times `kernel` and a memcpy of 4 MB in turns, each right after a cache flush; the medians of
// `samples` timings, in nanoseconds, go to the counters with the floor of `bytesTouched`.
template <class Kernel>
void ColdAgainstFloor(benchmark::State& state, Kernel kernel, double bytesTouched) {
  static CacheFlush flush;
  std::vector<Rgba32> a = RandomPixels(9), b(kLength);
  auto time = [&](auto&& f) {
    flush();
    const auto start = std::chrono::steady_clock::now();
    f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
        .count();
  };
  for (auto _ : state) {
    constexpr int kSamples = 21;
    std::vector<double> tk, tc;
    for (int k = 0; k < kSamples; ++k) {
      tk.push_back(time(kernel));
      tc.push_back(time([&] { std::memcpy(b.data(), a.data(), kLength * sizeof(Rgba32)); }));
    }
    std::sort(tk.begin(), tk.end());
    std::sort(tc.begin(), tc.end());
    const double kernelNs = tk[kSamples / 2], copyNs = tc[kSamples / 2];
    const double bandwidth = 2.0 * kLength * sizeof(Rgba32) / copyNs;  // bytes read + written
    const double floorNs = bytesTouched / bandwidth;
    state.counters["kernel_us"] = kernelNs / 1000.0;
    state.counters["memcpy_GBps"] = bandwidth;  // bytes per ns
    state.counters["touched_MB"] = bytesTouched / 1e6;
    state.counters["floor_us"] = floorNs / 1000.0;
    state.counters["over_floor"] = kernelNs / floorNs;
    state.counters["over_memcpy"] = kernelNs / copyNs;
  }
}

// Path labels for the Cold benchmarks' output.
const char* PathName(KernelPath path) {
  switch (path) {
    case KernelPath::Portable: return "portable";
    case KernelPath::Vector: return "portable vectors";
    case KernelPath::Sse2: return "SSE2";
    case KernelPath::Avx2: return "AVX2";
    case KernelPath::Avx512: return "AVX-512";
  }
  return "?";
}

// The fill with a pattern through a stencil from cold caches. arg 0: stencil (0 the dinosaur
// level's, 1 random); arg 1: kernel path (as in the Path benchmarks).
void BM_Cold_Fill(benchmark::State& state) {
  const auto path = static_cast<KernelPath>(state.range(1));
  if (!CanvasKernels::Supports(path)) return state.SkipWithError("path not available here");
  std::string error;
  static const auto level = LevelStencil(error);
  if (state.range(0) == 0 && level.empty()) return state.SkipWithError(error.c_str());
  static const auto random = RandomStencil();
  const auto& stencil = state.range(0) == 0 ? level : random;
  CanvasPixels c = FastCanvas(true, &stencil);
  c.SetKernelPath(path);
  ColdAgainstFloor(
      state, [&] { c.SetAllCanvasPixels(); }, FillBytesTouched(stencil));
  size_t zero = 0, full = 0;
  for (const Rgba32 p : stencil) zero += p.r == 0, full += p.r == 255;
  state.counters["stencil_zero"] = double(zero) / kLength;
  state.counters["stencil_full"] = double(full) / kLength;
  state.SetLabel(std::string(state.range(0) == 0 ? "dinosaur stencil, " : "random stencil, ") +
                 PathName(path));
}
BENCHMARK(BM_Cold_Fill)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Iterations(1);

// The overlay bake from cold caches. arg 0: overlay (0 random alphas, 1 a picture on a transparent
// field); arg 1: path.
void BM_Cold_Bake(benchmark::State& state) {
  const auto path = static_cast<KernelPath>(state.range(1));
  if (!CanvasKernels::Supports(path)) return state.SkipWithError("path not available here");
  const auto over = Overlay(state.range(0));
  const auto source = RandomPixels(1);
  CanvasPixels c = FastCanvas(true, nullptr);
  c.SetKernelPath(path);
  ColdAgainstFloor(
      state, [&] { c.Begin(source, over); }, BakeBytesTouched(over));
  state.SetLabel(std::string(state.range(0) ? "sparse overlay, " : "random overlay, ") +
                 PathName(path));
}
BENCHMARK(BM_Cold_Bake)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Iterations(1);

}  // namespace
}  // namespace dabble
