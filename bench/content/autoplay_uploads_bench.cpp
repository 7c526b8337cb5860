// The texture pixels a 10-level autoplay of the shipped game sends (the same run as
// BM_GlesAutoplayFrames: seed 3, fresh store, fixed 1/60 s clock), counted on the null device,
// which counts the rectangles that the GLES device passes to the driver (a GLES test checks
// counted = sent) and runs in seconds. Counters: bench/content/upload_counters.h.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/content/bot_frames.h"
#include "bench/content/upload_counters.h"

namespace dabble {
namespace {

constexpr int kLevels = 10;

void BM_AutoplayUploads(benchmark::State& state) {
  bench::BotFrames last;
  for (auto _ : state) {
    ResetGameServices();
    {
      Scene scene;
      int levels = 0;
      last = bench::PlayBotFrames(
          scene, {.seed = 3, .setup = nullptr, .done = [&levels](const PlayerBot& bot) {
                    levels = bot.LevelsPlayed();
                    return levels >= kLevels;
                  }});
      if (last.error.empty() && levels < kLevels) {
        last.error = "the bot played " + std::to_string(levels) + " of " + std::to_string(kLevels) +
                     " levels";
      }
    }
    ResetGameServices();
    if (!last.error.empty()) return state.SkipWithError(last.error.c_str());
  }
  bench::ReportUploads(state, last.uploadedBytes);
  state.SetLabel("10-level autoplay, seed 3, null device");
}
BENCHMARK(BM_AutoplayUploads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
