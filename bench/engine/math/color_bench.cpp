// The float-to-byte conversion: the branchless FloatToByte against its plain reference, for every
// one of the 2^32 floats (too slow for every test run, so it is a benchmark that fails on the
// first difference), and the speed of both over a canvas's worth of channel values.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "tests/support/color_reference.h"

namespace dabble {
namespace {

// Every bit pattern, once; reports the floats checked per second.
void BM_FloatToByte_EqualsReferenceForEveryFloat(benchmark::State& state) {
  for (auto _ : state) {
    uint32_t bits = 0;
    do {
      float v;
      std::memcpy(&v, &bits, sizeof v);
      if (FloatToByte(v) != FloatToByteReference(v)) {
        const std::string at = "differs at bits " + std::to_string(bits) + ": " +
                               std::to_string(FloatToByte(v)) + " instead of " +
                               std::to_string(FloatToByteReference(v));
        return state.SkipWithError(at.c_str());
      }
    } while (++bits != 0);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) << 32);
}
BENCHMARK(BM_FloatToByte_EqualsReferenceForEveryFloat)->Iterations(1)->Unit(benchmark::kSecond);

// Four channels of a 1024 x 1024 canvas, spread over 0..1 with a few out of range.
const std::vector<float>& Channels() {
  static const std::vector<float> values = [] {
    std::vector<float> v(4u << 20);
    uint32_t x = 12345;
    for (float& f : v) {
      x = x * 1664525u + 1013904223u;
      f = static_cast<float>(x >> 8) / static_cast<float>(1u << 24) * 1.1f - 0.05f;
    }
    return v;
  }();
  return values;
}

template <uint8_t (*Convert)(float)>
void Convert4M(benchmark::State& state) {
  const std::vector<float>& in = Channels();
  std::vector<uint8_t> out(in.size());
  for (auto _ : state) {
    for (size_t i = 0; i < in.size(); ++i) out[i] = Convert(in[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
void BM_FloatToByte_Branchless(benchmark::State& state) { Convert4M<FloatToByte>(state); }
void BM_FloatToByte_Reference(benchmark::State& state) { Convert4M<FloatToByteReference>(state); }
BENCHMARK(BM_FloatToByte_Branchless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatToByte_Reference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
