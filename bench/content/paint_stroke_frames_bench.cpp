// Frame times of a scripted 600-frame stroke on the paint sandbox, headless on the real GLES
// device (SDL's offscreen driver; llvmpipe here), and on the null device for the CPU side alone.
// The brush stamps at every hit (the step's spacing set to 0), so each frame uploads the changed
// rectangle of the canvas while earlier frames that read the canvas texture may still be in
// flight: a device that writes into storage still being read shows it as slow frames. Reported
// per run: the median and 99th percentile of the whole frame (Scene::Tick: logic, painting,
// upload, draw, present), their ratio, and upload_pct, the share of measured frames that sent
// painted pixels to the device; a run where fewer than 90 % did measures something else and
// fails. Compare the ratio within one run. The GLES runs are made with the smooth-edge settings
// as the game ships them (multisampling and canvas mip chains; the mips are regenerated at every
// upload, so here in every frame), without them, and with each alone
// (bench/content/smooth_edges.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/content/percentile.h"
#include "bench/content/smooth_edges.h"
#include "bench/content/software_rasterizer_threads.h"
#include "game/sandbox/sandbox_scene.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/render/gl_surface.h"
#include "engine/render/render_device.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/painting/controller_paint.h"
#include "tests/support/gles_device.h"

namespace dabble {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kStrokeFrames = 600;
constexpr int kSettleFrames = 60;  // the camera blend and the level start come first

// Where the finger is in frame k of the stroke: loops over the figure's belly and chest.
glm::vec2 FingerAt(int k) {
  const float t = static_cast<float>(k) / 120.0f * 2.0f * std::numbers::pi_v<float>;
  return {270.0f + 110.0f * std::sin(t), 430.0f + 70.0f * std::sin(2.0f * t + 0.5f)};
}

struct StrokeRun {
  std::vector<double> frameMs;
  int uploadFrames = 0;  // measured frames that sent painted pixels to the device
  bool ok = false;
  std::string error;
};

StrokeRun RunStroke(bool gles, int smoothEdges) {
  StrokeRun run;
  std::unique_ptr<GlSurface> surface;
  if (gles) {
    bench::LeaveOneCoreToTheFrame();
    surface =
        GlSurface::Create({.width = kWidth, .height = kHeight, .offscreen = true}, &run.error);
    if (!surface) return run;
  }
  {
    CameraBrain::ResetDefault();
    Scene scene;
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {kWidth, kHeight};
    if (gles && !test::InstallGlesDevice(scene, *surface, run.error)) return run;
    run.ok = true;
    PaintSandboxOptions options;
    options.keyHelp = false;
    const PaintSandbox sandbox = BuildPaintSandbox(scene, options);
    bench::ApplySmoothEdges(scene, smoothEdges);
    // A stamp at every hit, however short the move: each measured frame then has an upload.
    if (ControllerPaint* step = sandbox.step.Get()) step->distacneScale = 0.0f;
    for (int f = 0; f < kSettleFrames; ++f) scene.Tick();
    Input& input = scene.GetInput();
    input.PushPointer({PointerAction::Down, 0, FingerAt(0)});
    scene.Tick();
    run.frameMs.reserve(kStrokeFrames);
    for (int k = 1; k <= kStrokeFrames; ++k) {
      input.PushPointer({PointerAction::Move, 0, FingerAt(k)});
      const auto start = std::chrono::steady_clock::now();
      scene.Tick();
      const auto end = std::chrono::steady_clock::now();
      run.frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      if (scene.Service<RenderDevice>().Stats().lastFrameUploadedBytes > 0) ++run.uploadFrames;
    }
    input.PushPointer({PointerAction::Up, 0, FingerAt(kStrokeFrames)});
    scene.Tick();
  }
  CameraBrain::ResetDefault();
  GameData::ResetDefault();
  return run;
}

// args: the device (1 GLES, 0 null) and the smooth-edge settings (bench::SmoothEdges).
void BM_PaintStrokeFrames(benchmark::State& state) {
  const bool gles = state.range(0) != 0;
  const int smoothEdges = static_cast<int>(state.range(1));
  StrokeRun last;
  for (auto _ : state) {
    last = RunStroke(gles, smoothEdges);
    if (!last.ok) return state.SkipWithError(("no GLES device: " + last.error).c_str());
    if (last.uploadFrames * 10 < kStrokeFrames * 9) {
      return state.SkipWithError(("only " + std::to_string(last.uploadFrames) + " of " +
                                  std::to_string(kStrokeFrames) + " frames uploaded")
                                     .c_str());
    }
    double total = 0;
    for (double ms : last.frameMs) total += ms;
    state.SetIterationTime(total / 1000.0);
  }
  const double median = bench::Percentile(last.frameMs, 0.5);
  const double p99 = bench::Percentile(last.frameMs, 0.99);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = bench::Percentile(last.frameMs, 1.0);
  state.counters["p99_over_median"] = p99 / median;
  state.counters["upload_pct"] = 100.0 * last.uploadFrames / kStrokeFrames;
  state.SetLabel(gles ? "600-frame stroke, sandbox, GLES offscreen 540x960, " +
                            bench::SmoothEdgesLabel(smoothEdges)
                      : std::string("600-frame stroke, sandbox, null device"));
}
BENCHMARK(BM_PaintStrokeFrames)
    ->Args({1, bench::kBothSmoothings})
    ->Args({1, bench::kNoSmoothing})
    ->Args({1, bench::kMultisampling})
    ->Args({1, bench::kCanvasMips})
    ->Args({0, bench::kBothSmoothings})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
