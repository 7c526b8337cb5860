// A frame of a scene with 10,000 enabled components with an empty OnFrame, beside two plain loops
// of 10,000 virtual calls: one over the same component objects (what the scene's bookkeeping
// costs on top of the calls) and one over minimal objects packed in memory (the ideal).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/scene.h"

namespace dabble {
namespace {

constexpr int kCount = 10000;

// A public virtual beside OnFrame, so the plain loop makes the same kind of call.
class Callable : public Component {
 public:
  virtual void Call() = 0;
};

class Empty final : public Callable {
 public:
  void Call() override { benchmark::ClobberMemory(); }

 protected:
  void OnFrame() override { benchmark::ClobberMemory(); }
};

// Out of line, so the compiler cannot see the objects' type and devirtualise the calls.
__attribute__((noinline)) void CallAll(const std::vector<Callable*>& items) {
  for (Callable* c : items) c->Call();
}

struct Fixture {
  Fixture() {
    scene.GetLog().ClearSinks();
    scene.SetClock(std::make_unique<FixedClock>(0.001));  // no physics step in the frame
    Scene::CreationBatch batch(scene);
    for (int i = 0; i < kCount; ++i) components.push_back(&scene.CreateObject("o").AddComponent<Empty>());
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
  for (auto _ : state) CallAll(f.components);
}
BENCHMARK(BM_PlainLoopSameComponents10k);

struct Base {
  virtual ~Base() = default;
  virtual void Call() = 0;
};
struct Impl final : Base {
  void Call() override { benchmark::ClobberMemory(); }
};

void BM_PlainVirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> items;
  for (int i = 0; i < kCount; ++i) items.push_back(std::make_unique<Impl>());
  std::vector<Base*> raw;
  for (auto& p : items) raw.push_back(p.get());
  for (auto _ : state) {
    for (Base* b : raw) b->Call();
  }
}
BENCHMARK(BM_PlainVirtualLoop10k);
// Ratios: SceneFrame10k / PlainLoopSameComponents10k (target at most 2) and / PlainVirtualLoop10k.

}  // namespace
}  // namespace dabble
