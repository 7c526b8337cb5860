// A level load of each level of the shipped game, on the null devices: the level manager's
// SelectLevel (pre-load event, pools back, the old level destroyed, the template copied with its
// character built by the level's spawner, the level's Init), beside a 60 fps frame of 16.7 ms.
//
// Counters per level (numbered in play order, with the template's name), medians of kRounds:
//   <n>_<name>_load_ms     the load coming from the previous level in list order, as the game
//                          moves on while levels go in order: the previous level had its
//                          character prepared on the worker, and time to finish it (as a level
//                          played for a while has), so this one is built from that preparation
//   <n>_<name>_random_ms   the load by NextLevel once levels are drawn at random: the previous
//                          level asked for the upcoming level (drawn ahead) and had its
//                          character prepared in the same way
//   <n>_<name>_cold_ms     the load with nothing prepared ahead, as the start-up's first level:
//                          the character is prepared and built during the load
//   <n>_<name>_frame_ms    the frame after the load (the new level's first-frame handlers, the
//                          canvases' and the character's first render build, the next prefetch
//                          started)
//   <n>_<name>_restart_ms  the same level loaded again (a restart: the cached character copied)
// and worst_load_ms, worst_random_ms, worst_cold_ms and worst_restart_ms, the slowest level's
// medians. Compare within one run; the machine is shared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/content/shipped_game.h"
#include "game/characters/level_character_cache.h"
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
    LevelCharacterCache& cache = scene->Service<LevelCharacterCache>();
    const size_t count = manager->levels.size();
    std::vector<std::vector<double>> loads(count), randoms(count), colds(count), frames(count),
        restarts(count);
    // Loads `index` coming from the previous level in list order, with that level's prefetch
    // finished (`prepared`) or dropped; the load's milliseconds, or a negative number when it
    // did not go as it should.
    auto load = [&](int index, bool prepared) {
      manager->SetCurrentLevelCount(0);
      if (count > 1) {
        manager->SelectLevel(static_cast<int>((static_cast<size_t>(index) + count - 1) % count),
                             false);
        scene->Tick();
      }
      if (prepared) {
        cache.WaitForPrefetch();
      } else {
        cache.DropPrefetch();
      }
      const int builds = cache.Builds(), prefetched = cache.PrefetchedBuilds();
      const auto start = std::chrono::steady_clock::now();
      manager->SelectLevel(index, false);
      const double ms = MsSince(start);
      if (!manager->CurrentLevel() || manager->currentLevelIndex != index) return -1.0;
      if (count > 1 && cache.Builds() != builds + 1) return -1.0;
      if (count > 1 && cache.PrefetchedBuilds() != prefetched + (prepared ? 1 : 0)) return -1.0;
      return ms;
    };
    for (int round = 0; round < kRounds; ++round) {
      for (size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        const double cold = load(index, false);
        scene->Tick();
        const double prefetched = load(index, true);
        if (cold < 0 || prefetched < 0) {
          return state.SkipWithError("a load went wrong: no level, or no character built");
        }
        colds[i].push_back(cold);
        loads[i].push_back(prefetched);
        auto start = std::chrono::steady_clock::now();
        scene->Tick();
        frames[i].push_back(MsSince(start));

        start = std::chrono::steady_clock::now();
        manager->SelectLevel(index, false);
        restarts[i].push_back(MsSince(start));
        scene->Tick();
      }
    }
    // At random: every level completed; each level's first frame asks for the upcoming one.
    manager->SetCurrentLevelCount(static_cast<int>(count));
    manager->RestartLevel();
    scene->Tick();
    const size_t randomLoads = count > 1 ? static_cast<size_t>(kRounds) * count * 2 : 0;
    for (size_t k = 0; k < randomLoads; ++k) {
      cache.WaitForPrefetch();
      const int upcoming = manager->UpcomingLevelIndex();
      const int prefetched = cache.PrefetchedBuilds();
      const auto start = std::chrono::steady_clock::now();
      manager->NextLevel();
      const double ms = MsSince(start);
      if (manager->currentLevelIndex != upcoming || cache.PrefetchedBuilds() != prefetched + 1) {
        return state.SkipWithError("a random load did not use the level prepared ahead");
      }
      randoms[static_cast<size_t>(upcoming)].push_back(ms);
      scene->Tick();
    }
    double worst = 0, worstRandom = 0, worstCold = 0, worstRestart = 0;
    for (size_t i = 0; i < count; ++i) {
      const LevelMaster* level = manager->levels[i].Get();
      const std::string name = level ? level->Owner().Name() : "level";
      const double load = Median(loads[i]), cold = Median(colds[i]);
      const double restart = Median(restarts[i]);
      worst = std::max(worst, load);
      worstCold = std::max(worstCold, cold);
      worstRestart = std::max(worstRestart, restart);
      state.counters[CounterName(i, name, "load_ms")] = load;
      state.counters[CounterName(i, name, "cold_ms")] = cold;
      state.counters[CounterName(i, name, "frame_ms")] = Median(frames[i]);
      state.counters[CounterName(i, name, "restart_ms")] = restart;
      if (!randoms[i].empty()) {
        const double random = Median(randoms[i]);
        worstRandom = std::max(worstRandom, random);
        state.counters[CounterName(i, name, "random_ms")] = random;
      }
    }
    state.counters["worst_load_ms"] = worst;
    state.counters["worst_random_ms"] = worstRandom;
    state.counters["worst_cold_ms"] = worstCold;
    state.counters["worst_restart_ms"] = worstRestart;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel(std::to_string(count) + " levels, median of " + std::to_string(kRounds) +
                   " loads each, null devices");
    state.SetIterationTime(std::max(worst, worstRandom) / 1000.0);
    scene.reset();
    ResetGameServices();
  }
}
BENCHMARK(BM_LevelLoads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
