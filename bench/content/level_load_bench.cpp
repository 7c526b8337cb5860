// A level load of each level of the shipped game, on the null devices: the level manager's
// SelectLevel (pre-load event, pools back, the old level destroyed, the template copied with its
// character built by the level's spawner, the level's Init), beside a 60 fps frame of 16.7 ms.
//
// Counters per level (numbered in play order, with the template's name), medians of kRounds:
//   <n>_<name>_load_ms     the load coming from another level, as the game moves on (the
//                          character cache holds another character, so this one is built)
//   <n>_<name>_frame_ms    the frame after that load (the new level's first-frame handlers, the
//                          canvases' and the character's first render build)
//   <n>_<name>_restart_ms  the same level loaded again (a restart: the cached character copied)
// and worst_load_ms, the slowest level's median load. Compare within one run; the machine is
// shared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/content/shipped_game.h"
#include "content/game/level_character_cache.h"
#include "game/frame/level_master.h"

namespace dabble {
namespace {

constexpr int kRounds = 9;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string CounterName(size_t index, std::string name, const char* what) {
  for (char& c : name)
    c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  return std::to_string(index + 1) + "_" + name + "_" + what;
}

void BM_LevelLoads(benchmark::State& state) {
  for (auto _ : state) {
    ResetGameServices();
    auto scene = std::make_unique<Scene>();
    std::string error;
    if (!bench::BuildShippedGame(*scene, AppOptions{}, error)) {
      return state.SkipWithError(("the game does not build: " + error).c_str());
    }
    scene->Tick(2);  // first-frame handlers: the stored level (the first) is loaded
    LevelManager* manager = LevelManager::Default();
    if (!manager || manager->levels.empty()) {
      return state.SkipWithError("the game has no level manager or no levels");
    }
    const LevelCharacterCache& cache = scene->Service<LevelCharacterCache>();
    const size_t count = manager->levels.size();
    std::vector<std::vector<double>> loads(count), frames(count), restarts(count);
    for (int round = 0; round < kRounds; ++round) {
      for (size_t i = 0; i < count; ++i) {
        // Come from another level (the previous one, or the last when there is one level).
        const int index = static_cast<int>(i);
        const int other = static_cast<int>((i + count - 1) % count);
        if (count > 1) {
          manager->SelectLevel(other, false);
          scene->Tick();
        }
        const int builds = cache.Builds();
        auto start = std::chrono::steady_clock::now();
        manager->SelectLevel(index, false);
        loads[i].push_back(MsSince(start));
        if (count > 1 && cache.Builds() != builds + 1) {
          return state.SkipWithError("a load from another level did not build its character");
        }
        if (!manager->CurrentLevel() || manager->currentLevelIndex != index) {
          return state.SkipWithError("the level did not load");
        }
        start = std::chrono::steady_clock::now();
        scene->Tick();
        frames[i].push_back(MsSince(start));

        start = std::chrono::steady_clock::now();
        manager->SelectLevel(index, false);
        restarts[i].push_back(MsSince(start));
        scene->Tick();
      }
    }
    double worst = 0;
    for (size_t i = 0; i < count; ++i) {
      const LevelMaster* level = manager->levels[i].Get();
      const std::string name = level ? level->Owner().Name() : "level";
      const double load = Median(loads[i]);
      worst = std::max(worst, load);
      state.counters[CounterName(i, name, "load_ms")] = load;
      state.counters[CounterName(i, name, "frame_ms")] = Median(frames[i]);
      state.counters[CounterName(i, name, "restart_ms")] = Median(restarts[i]);
    }
    state.counters["worst_load_ms"] = worst;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel(std::to_string(count) + " levels, median of " + std::to_string(kRounds) +
                   " loads each, null devices");
    state.SetIterationTime(worst / 1000.0);
    scene.reset();
    ResetGameServices();
  }
}
BENCHMARK(BM_LevelLoads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
