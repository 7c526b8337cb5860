// Every frame of a 10-level autoplay of the shipped game on the GLES device (SDL's offscreen
// driver; llvmpipe here), from a fresh store with a fixed 1/60 s clock, with the smooth-edge
// settings the game ships with (multisampling and canvas mips) and, beside it, without them: the
// frames a player on a software GPU sees, loads, transitions and panels included.
// Counters (milliseconds beside a 60 fps frame's 16.7 ms): the median, 99th percentile and
// slowest whole frame (Scene::Tick: logic, upload, draw, present), and over_budget_pct, the
// share of frames over 16.7 ms; and the upload counters (bench/content/upload_counters.h).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/content/bot_frames.h"
#include "bench/content/percentile.h"
#include "bench/content/smooth_edges.h"
#include "bench/content/software_rasterizer_threads.h"
#include "bench/content/upload_counters.h"
#include "engine/render/gl_surface.h"
#include "tests/support/gles_device.h"

namespace dabble {
namespace {

constexpr int kLevels = 10;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

bench::BotFrames Run(int smoothEdges) {
  bench::BotFrames run;
  ResetGameServices();
  bench::LeaveOneCoreToTheFrame();
  std::unique_ptr<GlSurface> surface =
      GlSurface::Create({.width = 540, .height = 960, .offscreen = true}, &run.error);
  if (!surface) return run;
  {
    Scene scene;
    if (!test::InstallGlesDevice(scene, *surface, run.error)) return run;
    int levels = 0;
    run = bench::PlayBotFrames(
        scene, {.seed = 3,
                .setup = [&](PlayerBot&) { bench::ApplySmoothEdges(scene, smoothEdges); },
                .done =
                    [&levels](const PlayerBot& bot) {
                      levels = bot.LevelsPlayed();
                      return levels >= kLevels;
                    }});
    if (run.error.empty() && levels < kLevels) {
      run.error = "the bot played " + std::to_string(levels) + " of " + std::to_string(kLevels) +
                  " levels in " + std::to_string(run.frameMs.size()) + " frames";
    }
  }
  ResetGameServices();
  return run;
}

// arg: the smooth-edge settings (bench::SmoothEdges; the game ships with both).
void BM_GlesAutoplayFrames(benchmark::State& state) {
  const int smoothEdges = static_cast<int>(state.range(0));
  bench::BotFrames last;
  for (auto _ : state) {
    last = Run(smoothEdges);
    if (!last.error.empty()) return state.SkipWithError(last.error.c_str());
    state.SetIterationTime(last.Seconds());
  }
  size_t over = 0;
  for (double ms : last.frameMs) over += ms > kFrameBudgetMs ? 1 : 0;
  state.counters["median_ms"] = bench::Percentile(last.frameMs, 0.5);
  state.counters["p99_ms"] = bench::Percentile(last.frameMs, 0.99);
  state.counters["max_ms"] = bench::Percentile(last.frameMs, 1.0);
  state.counters["over_budget_pct"] =
      100.0 * static_cast<double>(over) / static_cast<double>(last.frameMs.size());
  state.counters["frames"] = static_cast<double>(last.frameMs.size());
  bench::ReportUploads(state, last.uploadedBytes);
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel("10-level autoplay, seed 3, GLES offscreen 540x960, " +
                 bench::SmoothEdgesLabel(smoothEdges) + ", LP_NUM_THREADS " +
                 std::string(threads ? threads : "?"));
}
BENCHMARK(BM_GlesAutoplayFrames)
    ->Arg(bench::kBothSmoothings)
    ->Arg(bench::kNoSmoothing)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
