// Start-up cost of synthesising every sound pack of the game (music included).
#include <benchmark/benchmark.h>

#include "game/audio/game_sounds.h"

namespace dabble {
namespace {

void BM_MakeGameSoundPacks(benchmark::State& state) {
  for (auto _ : state) {
    auto packs = MakeGameSoundPacks();
    benchmark::DoNotOptimize(packs);
  }
}
BENCHMARK(BM_MakeGameSoundPacks)->Unit(benchmark::kMillisecond);

void BM_MakeOneShots(benchmark::State& state) {
  for (auto _ : state) {
    auto a = MakeCoinDing(0);
    auto b = MakeWin(1);
    auto c = MakeFail(0);
    auto d = MakeWash();
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_MakeOneShots)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
