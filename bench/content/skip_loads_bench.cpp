// A player who taps Skip as soon as each start panel takes it: every level's character must be
// ready (prepared on the worker since the level before it started) by the covered moment of the
// transition, or the frame that moves on waits for it. The shipped game on the null devices
// from a fresh store, a fixed 1/60 s clock, the player bot pressing Skip on each start panel the
// first frame it can, over kSkips levels (past the end of the list, into the random order).
// Frames are paced at 60 a second of wall time as the app paces them, so the worker has the
// time between frames that it has in the game.
// Counters (milliseconds beside a 60 fps frame's 16.7 ms): worst_frame_ms, the slowest frame
// of the run, p99_frame_ms and median_frame_ms, and levels, the level loads seen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/content/percentile.h"
#include "bench/content/shipped_game.h"
#include "game/autoplay/player_bot.h"

namespace dabble {
namespace {

constexpr int kSkips = 24;
constexpr int64_t kMaxFrames = 60 * 60 * 5;  // five minutes of game time at most
constexpr std::chrono::microseconds kFramePeriod{16667};

struct SkipRun {
  std::vector<double> frameMs;
  int levels = 0;
  std::string error;
};

SkipRun Run() {
  SkipRun run;
  ResetGameServices();
  {
    Scene scene;
    AppOptions tooling;
    tooling.autoplay = true;
    tooling.seed = 5;
    if (!bench::BuildShippedGame(scene, tooling, run.error)) return run;
    SceneObject* autoplay = scene.FindRoot("Autoplay");
    PlayerBot* bot = autoplay ? autoplay->GetComponent<PlayerBot>() : nullptr;
    LevelManager* manager = LevelManager::Default();
    if (!bot || !manager) {
      run.error = "no player bot or level manager";
      return run;
    }
    bot->skips = kSkips;
    bot->restartChance = 0;
    manager->OnLevelLoaded.Add(bot, [&run](LevelMaster*) { ++run.levels; });
    for (int64_t f = 0; f < kMaxFrames && run.levels <= kSkips; ++f) {
      const auto start = std::chrono::steady_clock::now();
      scene.Tick();
      run.frameMs.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      std::this_thread::sleep_until(start + kFramePeriod);
    }
    if (run.levels <= kSkips) {
      run.error = "only " + std::to_string(run.levels) + " level loads in " +
                  std::to_string(run.frameMs.size()) + " frames";
    }
  }
  ResetGameServices();
  return run;
}

void BM_SkipLoads(benchmark::State& state) {
  SkipRun last;
  for (auto _ : state) {
    last = Run();
    if (!last.error.empty()) return state.SkipWithError(last.error.c_str());
    double total = 0;
    for (double ms : last.frameMs) total += ms;
    state.SetIterationTime(total / 1000.0);
  }
  state.counters["worst_frame_ms"] = bench::Percentile(last.frameMs, 1.0);
  state.counters["p99_frame_ms"] = bench::Percentile(last.frameMs, 0.99);
  state.counters["median_frame_ms"] = bench::Percentile(last.frameMs, 0.5);
  state.counters["levels"] = last.levels;
  state.SetLabel("Skip on every start panel, null devices, " + std::to_string(kSkips) + " skips");
}
BENCHMARK(BM_SkipLoads)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
