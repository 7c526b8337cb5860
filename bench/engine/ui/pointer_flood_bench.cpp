// CPU time of a frame whose pointer stream holds N ids, each pressed, moved and released, over
// a canvas of 100 buttons: the frame of ten ids (ten fingers) is the baseline measured in the same
// run, and a frame of a hundred thousand ids must cost no more, since only ten pointers reach it.
// BM_PointerFloodPush is what queueing the events costs the platform before the frame, a bounded
// lookup each.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace dabble {
namespace {

void BuildButtons(Scene& scene) {
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    SceneObject& o = scene.CreateObject("button", &root);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {90, 90};
    rt.SetAnchoredPosition(
        {static_cast<float>((i % 10) * 100 - 450), static_cast<float>((i / 10) * 180 - 900)});
    o.AddComponent<Image>();
    o.AddComponent<Button>();
  }
}

void BM_PointerFloodFrame(benchmark::State& state) {
  Scene scene;
  scene.GetLog().ClearSinks();
  BuildButtons(scene);
  scene.Tick();
  const int ids = static_cast<int>(state.range(0));
  Input& input = scene.GetInput();
  for (auto _ : state) {
    state.PauseTiming();
    for (int id = 0; id < ids; ++id) {
      input.PushPointer({PointerAction::Down, id, {100.0f + static_cast<float>(id % 800), 500}});
    }
    for (int id = 0; id < ids; ++id) {
      input.PushPointer({PointerAction::Move, id, {120.0f + static_cast<float>(id % 800), 520}});
    }
    for (int id = 0; id < ids; ++id) {
      input.PushPointer({PointerAction::Up, id, {120.0f + static_cast<float>(id % 800), 520}});
    }
    state.ResumeTiming();
    scene.Tick();
  }
  state.counters["events"] = static_cast<double>(3 * ids);
}
BENCHMARK(BM_PointerFloodFrame)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PointerFloodPush(benchmark::State& state) {
  Scene scene;
  scene.GetLog().ClearSinks();
  const int ids = static_cast<int>(state.range(0));
  Input& input = scene.GetInput();
  for (auto _ : state) {
    for (int id = 0; id < ids; ++id) input.PushPointer({PointerAction::Down, id, {100, 500}});
    for (int id = 0; id < ids; ++id) input.PushPointer({PointerAction::Move, id, {120, 520}});
    for (int id = 0; id < ids; ++id) input.PushPointer({PointerAction::Up, id, {120, 520}});
    input.BeginFrame();
  }
  state.counters["events"] = static_cast<double>(3 * ids);
}
BENCHMARK(BM_PointerFloodPush)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dabble
