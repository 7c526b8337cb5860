// The pace of the null-device autoplay (`dabble --headless --render null --autoplay`, as
// scripts/autoplay runs it): the shipped game from a fresh store kept in a file (so each
// finished painting goes to the gallery folder beside it, as in the game), a fixed 1/60 s clock,
// the player bot with its default habits (restarts, gallery visits) playing kLevels levels,
// frames as fast as they run.
// Counters: levels_per_second, the levels over the frames' time; with_start_up, the same with
// the game's building (content loaded, the first level spawned) counted in; frame_us, the mean
// frame; start_up_ms, the building alone; levels_per_cpu_second, the levels over the processor
// time the frames took on the game's thread (what the first figure is on a machine with a core
// to spare; the others wait for the core on a busy one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/content/bot_frames.h"
#include "engine/platform/app_control.h"
#include "engine/store/sqlite_store.h"

namespace dabble {
namespace {

constexpr int kLevels = 20;

struct AutoplayRun {
  bench::BotFrames frames;
  double seconds = 0;  // building and frames
  int levels = 0;
};

AutoplayRun Run(const std::filesystem::path& folder) {
  AutoplayRun run;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  ResetGameServices();
  {
    Scene scene;
    auto opened = SqliteStore::Open(folder / "store.db", [](std::string_view) {});
    if (!opened.store) {
      run.frames.error = opened.error;
      return run;
    }
    scene.SetService<Store>(std::move(opened.store));
    const auto start = std::chrono::steady_clock::now();
    run.frames = bench::PlayBotFrames(
        scene, {.seed = 1,
                .maxFrames = 60 * 60 * kLevels * 2,
                .setup = [](PlayerBot& bot) { bot.levels = kLevels; },
                .done =
                    [&scene](const PlayerBot&) {
                      return scene.Service<AppControl>().QuitRequested().has_value();
                    }});
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const SceneObject* autoplay = scene.FindRoot("Autoplay");
    const PlayerBot* bot = autoplay ? autoplay->GetComponent<PlayerBot>() : nullptr;
    run.levels = bot ? bot->LevelsPlayed() : 0;
    if (run.frames.error.empty() && run.levels < kLevels) {
      run.frames.error = "only " + std::to_string(run.levels) + " levels played in " +
                         std::to_string(run.frames.frameMs.size()) + " frames";
    }
  }
  ResetGameServices();
  std::filesystem::remove_all(folder, ec);
  return run;
}

void BM_AutoplayLevels(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("dabble_autoplay_bench_" + std::to_string(::getpid()));
  AutoplayRun last;
  for (auto _ : state) {
    last = Run(folder);
    if (!last.frames.error.empty()) return state.SkipWithError(last.frames.error.c_str());
    state.SetIterationTime(last.seconds);
  }
  const double frames = last.frames.Seconds();
  state.counters["levels_per_second"] = frames > 0 ? last.levels / frames : 0;
  state.counters["with_start_up"] = last.seconds > 0 ? last.levels / last.seconds : 0;
  state.counters["frame_us"] =
      last.frames.frameMs.empty() ? 0 : frames * 1e6 / last.frames.frameMs.size();
  state.counters["start_up_ms"] = (last.seconds - frames) * 1000.0;
  state.counters["levels_per_cpu_second"] =
      last.frames.cpuSeconds > 0 ? last.levels / last.frames.cpuSeconds : 0;
  state.SetLabel(std::to_string(last.levels) + " levels, null devices, seed 1");
}
BENCHMARK(BM_AutoplayLevels)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
