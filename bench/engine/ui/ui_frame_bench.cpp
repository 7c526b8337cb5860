// CPU time of a UI frame on the null render device: pointer routing, layout and drawing of a
// canvas of 200 images and 40 labels, with a finger dragging across it. The empty-scene frame
// is the baseline measured in the same run.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/render/null_render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace dabble {
namespace {

// Returns the canvas object; its children are four panels.
SceneObject& BuildCanvas(Scene& scene) {
  auto font = FontAtlas::Load(FontAtlas::kDefaultFontPath, 48, 1024);
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  for (int panel = 0; panel < 4; ++panel) {
    SceneObject& p = scene.CreateObject("panel", &root);
    auto& prt = p.AddComponent<RectTransform>();
    prt.SetAnchors({0, 0}, {1, 1});
    prt.sizeDelta = {0, 0};
    p.AddComponent<CanvasGroup>().alpha = 0.9f;
    for (int i = 0; i < 50; ++i) {
      SceneObject& o = scene.CreateObject("image", &p);
      auto& rt = o.AddComponent<RectTransform>();
      rt.sizeDelta = {80, 80};
      rt.SetAnchoredPosition({static_cast<float>((i % 10) * 100 - 450),
                              static_cast<float>((i / 10) * 100 + panel * 450 - 900)});
      auto& image = o.AddComponent<Image>();
      if (i % 5 == 0) {
        image.type = Image::Type::Filled;
        image.fillAmount = 0.6f;
      }
      if (i % 10 == 0) o.AddComponent<Button>();
      if (i < 10) {
        SceneObject& l = scene.CreateObject("label", &o);
        auto& lrt = l.AddComponent<RectTransform>();
        lrt.sizeDelta = {300, 60};
        auto& label = l.AddComponent<Label>();
        label.font = font;
        label.text = "ADD " + std::to_string(100 * i) + " coins";
      }
    }
  }
  return root;
}

// One frame of a finger dragging across the canvas (press, moves, release every 30 frames).
void DragFrame(Scene& scene, int frame) {
  const int phase = frame % 30;
  const glm::vec2 p(100.0f + static_cast<float>(phase) * 20.0f, 960.0f);
  if (phase == 0) scene.GetInput().PushPointer({PointerAction::Down, 0, p});
  else if (phase == 29) scene.GetInput().PushPointer({PointerAction::Up, 0, p});
  else scene.GetInput().PushPointer({PointerAction::Move, 0, p});
  scene.Tick();
}

void ReportQuads(benchmark::State& state, Scene& scene) {
  const auto* device = dynamic_cast<NullRenderDevice*>(&scene.Service<RenderDevice>());
  state.counters["quads"] = device ? static_cast<double>(device->LastFrame().overlayQuads) : 0.0;
}

void BM_UiFrame(benchmark::State& state) {
  Scene scene;
  scene.GetLog().ClearSinks();
  BuildCanvas(scene);
  scene.Tick();
  int frame = 0;
  for (auto _ : state) DragFrame(scene, frame++);
  ReportQuads(state, scene);
}
BENCHMARK(BM_UiFrame);

// The same with the panels sliding a pixel every frame, so that no placement of an earlier
// layout pass can be reused.
void BM_UiFrameScrolling(benchmark::State& state) {
  Scene scene;
  scene.GetLog().ClearSinks();
  SceneObject& root = BuildCanvas(scene);
  scene.Tick();
  int frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < root.ChildCount(); ++i) {
      Transform& t = root.Child(i).GetTransform();
      const glm::vec3 p = t.LocalPosition();
      t.SetLocalPosition({p.x + ((frame / 50) % 2 ? -1.0f : 1.0f), p.y, p.z});
    }
    DragFrame(scene, frame++);
  }
  ReportQuads(state, scene);
}
BENCHMARK(BM_UiFrameScrolling);

void BM_EmptySceneFrame(benchmark::State& state) {
  Scene scene;
  scene.GetLog().ClearSinks();
  for (auto _ : state) scene.Tick();
}
BENCHMARK(BM_EmptySceneFrame);

}  // namespace
}  // namespace dabble
