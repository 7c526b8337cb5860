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

#include <string>

#include "bench/content/bot_frames.h"
#include "bench/content/percentile.h"

namespace dabble {
namespace {

constexpr int kSkips = 24;

struct SkipRun {
  bench::BotFrames frames;
  int levels = 0;
};

SkipRun Run() {
  SkipRun run;
  ResetGameServices();
  {
    Scene scene;
    run.frames = bench::PlayBotFrames(
        scene, {.seed = 5,
                .maxFrames = 60 * 60 * 5,
                .paced = true,
                .setup =
                    [&run](PlayerBot& bot) {
                      bot.skips = kSkips;
                      bot.restartChance = 0;
                      if (LevelManager* manager = LevelManager::Default()) {
                        manager->OnLevelLoaded.Add(&bot, [&run](LevelMaster*) { ++run.levels; });
                      }
                    },
                .done = [&run](const PlayerBot&) { return run.levels > kSkips; }});
    if (run.frames.error.empty() && run.levels <= kSkips) {
      run.frames.error = "only " + std::to_string(run.levels) + " level loads in " +
                         std::to_string(run.frames.frameMs.size()) + " frames";
    }
  }
  ResetGameServices();
  return run;
}

void BM_SkipLoads(benchmark::State& state) {
  SkipRun last;
  for (auto _ : state) {
    last = Run();
    if (!last.frames.error.empty()) return state.SkipWithError(last.frames.error.c_str());
    state.SetIterationTime(last.frames.Seconds());
  }
  state.counters["worst_frame_ms"] = bench::Percentile(last.frames.frameMs, 1.0);
  state.counters["p99_frame_ms"] = bench::Percentile(last.frames.frameMs, 0.99);
  state.counters["median_frame_ms"] = bench::Percentile(last.frames.frameMs, 0.5);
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
