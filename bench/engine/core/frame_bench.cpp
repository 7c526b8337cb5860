// A frame of a scene with 10,000 enabled components with an empty OnFrame, beside two plain loops
// of 10,000 virtual calls: one over the same component objects (what the scene's bookkeeping
// costs on top of the calls) and one over minimal objects packed in memory (the ideal).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/engine/core/frame_bench_types.h"
#include "engine/core/scene.h"

namespace dabble::bench {
namespace {

constexpr int kCount = 10000;

struct Fixture {
  Fixture() {
    scene.GetLog().ClearSinks();
    scene.SetClock(std::make_unique<FixedClock>(0.001));  // no physics step in the frame
    Scene::CreationBatch batch(scene);
    for (int i = 0; i < kCount; ++i) {
      components.push_back(&scene.CreateObject("o").AddComponent<EmptyFrame>());
    }
  }
  Scene scene;
  std::vector<Callable*> components;
};

void BM_SceneFrame10k(benchmark::State& state) {
  Fixture f;
  f.scene.Tick();  // first frames
  for (auto _ : state) f.scene.Tick();
}
BENCHMARK(BM_SceneFrame10k);

void BM_PlainLoopSameComponents10k(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    for (Callable* c : f.components) c->Call();
  }
}
BENCHMARK(BM_PlainLoopSameComponents10k);

void BM_PlainLoopPacked10k(benchmark::State& state) {
  std::vector<std::unique_ptr<Packed>> items;
  for (int i = 0; i < kCount; ++i) items.push_back(MakePacked());
  for (auto _ : state) {
    for (auto& p : items) p->Call();
  }
}
BENCHMARK(BM_PlainLoopPacked10k);
// Ratios: SceneFrame10k / PlainLoopSameComponents10k (target at most 2) and / PlainLoopPacked10k.

}  // namespace
}  // namespace dabble::bench
