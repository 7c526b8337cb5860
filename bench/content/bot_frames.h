#pragma once
// The frames of the shipped game while the player bot plays it, each Scene::Tick timed: what the
// whole-game frame benchmarks share. The game is built as BuildShippedGame builds it (fresh
// store, fixed 1/60 s clock), with the bot seeded; `setup` adjusts the bot before the first
// frame, and frames run until `done` says so or `maxFrames` have run.
#include <time.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/content/shipped_game.h"
#include "game/autoplay/player_bot.h"

namespace dabble::bench {

struct BotFrames {
  std::vector<double> frameMs;
  double cpuSeconds = 0;  // the thread's processor time in the measured frames
  std::string error;
  // The measured frames' total, for the benchmark's manual time.
  double Seconds() const {
    double total = 0;
    for (double ms : frameMs) total += ms;
    return total / 1000.0;
  }
};

struct BotFramesOptions {
  uint64_t seed = 1;
  int64_t maxFrames = 60 * 60 * 10;
  bool paced = false;  // frames start 1/60 s of wall time apart, as the app paces them
  std::function<void(PlayerBot&)> setup;
  std::function<bool(const PlayerBot&)> done;
};

// Runs in `scene`, which holds nothing but the devices the caller installed.
inline BotFrames PlayBotFrames(Scene& scene, const BotFramesOptions& options) {
  BotFrames run;
  AppOptions tooling;
  tooling.autoplay = true;
  tooling.seed = options.seed;
  if (!BuildShippedGame(scene, tooling, run.error)) return run;
  SceneObject* autoplay = scene.FindRoot("Autoplay");
  PlayerBot* bot = autoplay ? autoplay->GetComponent<PlayerBot>() : nullptr;
  if (!bot) {
    run.error = "no player bot";
    return run;
  }
  if (options.setup) options.setup(*bot);
  constexpr std::chrono::microseconds kFramePeriod{16667};
  run.frameMs.reserve(static_cast<size_t>(options.maxFrames));
  const auto threadSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  for (int64_t f = 0; f < options.maxFrames && !(options.done && options.done(*bot)); ++f) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    scene.Tick();
    run.cpuSeconds += threadSeconds() - cpuStart;
    run.frameMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (options.paced) std::this_thread::sleep_until(start + kFramePeriod);
  }
  return run;
}

}  // namespace dabble::bench
