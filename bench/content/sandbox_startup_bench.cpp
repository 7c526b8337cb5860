// Start-up of the paint sandbox on the null device: building the scene (figure, canvas with its
// generated textures, collider, brush, cameras, touch surface) and its first frame, where the
// level starts. The shipped game's levels do not exist yet; this is the one-level figure.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/sandbox/sandbox_scene.h"
#include "engine/core/scene.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"

namespace dabble {
namespace {

void BM_SandboxStartUp(benchmark::State& state) {
  std::unique_ptr<Scene> scene;
  for (auto _ : state) {
    state.PauseTiming();  // tearing the last scene down is not start-up
    scene.reset();
    CameraBrain::ResetDefault();
    state.ResumeTiming();
    scene = std::make_unique<Scene>();
    scene->GetLog().ClearSinks();
    scene->GetScreen() = {540, 960};
    PaintSandboxOptions options;
    options.keyHelp = false;
    BuildPaintSandbox(*scene, options);
    scene->Tick();
    benchmark::ClobberMemory();
  }
  scene.reset();
  CameraBrain::ResetDefault();
  GameData::ResetDefault();
}
BENCHMARK(BM_SandboxStartUp)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
}  // namespace dabble
