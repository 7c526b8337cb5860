// Whole frames of the shipped game while a level is being painted, split into their parts by the
// frame-timing record (engine/core/frame_timing.h), on the null render device and on the GLES
// device (SDL's offscreen driver; llvmpipe here). The player bot plays the game from a fresh
// store (level 1 first) with a fixed 1/60 s clock; every frame of the first level painted in
// that starts with a paint step running and the bot's finger down is measured (at most
// kPaintFrames). The GLES runs are made with the smooth-edge settings as shipped (multisampling
// and canvas mip chains), without them, and with each alone (bench/content/smooth_edges.h).
//
// Counters, medians over the measured frames (milliseconds, beside a 60 fps frame's 16.7 ms):
//   game_logic_ms    physics, first-frame, frame and late handlers, tweens, routines,
//                    animation, destruction, sound mixing: everything but the two below
//   ui_ms            pointer routing (the UI event system) and the UI canvases' layout and quads
//   render_build_ms  the render world's frame build without the canvases' part
//   render_ms        the device's Render and Present
//   frame_ms         the whole Scene::Tick (the four above add up to it frame by frame),
//   frame_p99_ms     and its 99th percentile, frame_max_ms its slowest
//   tick_ms          the same frames timed from outside Scene::Tick (a check of the record)
//   upload_frames    how many of them sent painted pixels to the device
// The medians of the parts need not add up to the median frame. Compare within one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/content/percentile.h"
#include "bench/content/shipped_game.h"
#include "bench/content/smooth_edges.h"
#include "bench/content/software_rasterizer_threads.h"
#include "engine/core/frame_timing.h"
#include "engine/render/gl_surface.h"
#include "engine/render/render_device.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/player_bot.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_paint.h"
#include "game/steps/controller_state_machine.h"
#include "tests/support/gles_device.h"

namespace dabble {
namespace {

constexpr size_t kPaintFrames = 600;      // at most
constexpr size_t kMinPaintFrames = 60;    // at least
constexpr int64_t kMaxFrames = 60 * 600;  // ten minutes of game time to reach them
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// True while the level's current step is a paint step in its process state and a finger is
// down on the screen.
bool Painting(Scene& scene) {
  const LevelManager* manager = LevelManager::Default();
  const LevelMaster* level = manager ? manager->CurrentLevel() : nullptr;
  const ControllerStateMachine* machine = level ? level->Controllers() : nullptr;
  const auto* paint = machine ? dynamic_cast<const ControllerPaint*>(machine->Current()) : nullptr;
  if (!paint || paint->State() != ControllerState::inProcess) return false;
  const EventSystem* events = scene.FindService<EventSystem>();
  return events && events->Primary().isPressed;
}

struct PaintRun {
  std::vector<FrameFigures> frames;
  std::vector<double> tickMs;  // the same frames timed around Scene::Tick from outside
  int uploadFrames = 0;        // measured frames that sent painted pixels to the device
  int levelNumber = 0;
  std::string levelName;
  std::string error;
};

PaintRun Run(bool gles, int smoothEdges) {
  PaintRun run;
  ResetGameServices();
  std::unique_ptr<GlSurface> surface;
  if (gles) {
    bench::LeaveOneCoreToTheFrame();
    surface = GlSurface::Create({.width = 540, .height = 960, .offscreen = true}, &run.error);
    if (!surface) return run;
  }
  {
    Scene scene;
    if (gles && !test::InstallGlesDevice(scene, *surface, run.error)) return run;
    AppOptions tooling;
    tooling.autoplay = true;
    tooling.seed = 3;
    if (!bench::BuildShippedGame(scene, tooling, run.error)) return run;
    bench::ApplySmoothEdges(scene, smoothEdges);
    SceneObject* autoplay = scene.FindRoot("Autoplay");
    PlayerBot* bot = autoplay ? autoplay->GetComponent<PlayerBot>() : nullptr;
    if (!bot) {
      run.error = "no player bot";
      return run;
    }
    bot->restartChance = 0;  // the painting goes on; a restart would measure a level load
    FrameTiming& timing = scene.Service<FrameTiming>();
    run.frames.reserve(kPaintFrames);
    const LevelMaster* measured = nullptr;  // the level whose painting is measured
    for (int64_t f = 0; f < kMaxFrames && run.frames.size() < kPaintFrames; ++f) {
      // The frame counts when it starts with the finger down in a paint step of the first level
      // painted in; the run ends when that level is left.
      const LevelMaster* level =
          LevelManager::Default() ? LevelManager::Default()->CurrentLevel() : nullptr;
      if (measured && level != measured) break;
      const bool painting = Painting(scene);
      if (painting && !measured) {
        measured = level;
        run.levelNumber = LevelManager::Default()->currentLevelIndex + 1;
        run.levelName = level->Owner().Name();
      }
      const auto start = std::chrono::steady_clock::now();
      scene.Tick();
      const auto end = std::chrono::steady_clock::now();
      if (painting) {
        if (scene.Service<RenderDevice>().Stats().lastFrameUploadedBytes > 0) ++run.uploadFrames;
        run.frames.push_back(timing.Figures());
        run.tickMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
    }
    if (run.frames.size() < kMinPaintFrames) {
      run.error = "the bot painted " + std::to_string(run.frames.size()) + " of at least " +
                  std::to_string(kMinPaintFrames) + " frames in " +
                  std::to_string(scene.GetTime().frameCount) + "; last log lines:";
      const auto& lines = scene.GetLog().Lines();
      for (size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i) {
        run.error += " | " + lines[i].text;
      }
    }
  }
  ResetGameServices();
  return run;
}

// args: the device (0 null, 1 GLES) and the smooth-edge settings (bench::SmoothEdges).
void BM_PaintLevelFrames(benchmark::State& state) {
  const bool gles = state.range(0) != 0;
  const int smoothEdges = static_cast<int>(state.range(1));
  PaintRun last;
  for (auto _ : state) {
    last = Run(gles, smoothEdges);
    if (!last.error.empty()) return state.SkipWithError(last.error.c_str());
    double total = 0;
    for (const FrameFigures& f : last.frames) total += f.frameMs;
    state.SetIterationTime(total / 1000.0);
  }
  auto median = [&](double FrameFigures::*part) {
    std::vector<double> v;
    for (const FrameFigures& f : last.frames) v.push_back(f.*part);
    return bench::Percentile(std::move(v), 0.5);
  };
  state.counters["game_logic_ms"] = median(&FrameFigures::gameLogicMs);
  state.counters["ui_ms"] = median(&FrameFigures::uiMs);
  state.counters["render_build_ms"] = median(&FrameFigures::renderBuildMs);
  state.counters["render_ms"] = median(&FrameFigures::renderMs);
  state.counters["frame_ms"] = median(&FrameFigures::frameMs);
  std::vector<double> frames;
  for (const FrameFigures& f : last.frames) frames.push_back(f.frameMs);
  state.counters["frame_p99_ms"] = bench::Percentile(frames, 0.99);
  state.counters["frame_max_ms"] = bench::Percentile(frames, 1.0);
  state.counters["tick_ms"] = bench::Percentile(last.tickMs, 0.5);
  state.counters["upload_frames"] = last.uploadFrames;
  state.counters["budget_ms"] = kFrameBudgetMs;
  state.SetLabel(std::string(gles
                                 ? "GLES offscreen 540x960, " + bench::SmoothEdgesLabel(smoothEdges)
                                 : "null device") +
                 ", level " + std::to_string(last.levelNumber) + " (" + last.levelName + "), " +
                 std::to_string(last.frames.size()) + " painting frames");
}
BENCHMARK(BM_PaintLevelFrames)
    ->Args({0, bench::kBothSmoothings})
    ->Args({1, bench::kBothSmoothings})
    ->Args({1, bench::kNoSmoothing})
    ->Args({1, bench::kMultisampling})
    ->Args({1, bench::kCanvasMips})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
