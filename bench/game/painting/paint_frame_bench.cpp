// One painting frame of a paint step in touch mode on the null render device: the finger moves
// far enough for a stamp every frame, so each frame runs the step's ray against a 24,000
// triangle body (the size of the sandbox figure), one stamp on a 1024 canvas, the spilling
// brush's ring growth where it is used, and the canvas's late upload of the changed rectangle.
//
// The canvas component always stamps through its optimised kernels; the plain reference path
// exists only as CanvasReference, so the same soft stamp (radius 38, the step's default on a
// 1024 canvas) is measured on both separately, and the frame time can be set against them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/ui/pointer_event_data.h"
#include "game/base/ui_drag.h"
#include "game/casting/path_follower.h"
#include "game/casting/tool_hit.h"
#include "game/frame/level_master.h"
#include "game/painting/canvas_pixels.h"
#include "game/painting/controller_paint.h"
#include "game/painting/paint_action_circle.h"
#include "game/painting/paint_action_circle_spilling.h"
#include "tests/game/casting/held_touch_delivery.h"
#include "tests/game/steps/step_view.h"
#include "tests/support/canvas_reference.h"
#include "tests/support/coloured_brush.h"
#include "tests/support/paintable_figure.h"
#include "tests/support/step_defaults.h"
#include "tests/support/step_driver.h"

namespace dabble {
namespace {

constexpr int kSize = 1024;
constexpr int kLayer = 8;

// Half a cylinder of radius 1 facing -Z, 2 units tall, 96 x 128 quads, UVs over the whole face.
std::shared_ptr<Mesh> BodyMesh() {
  auto mesh = std::make_shared<Mesh>();
  constexpr int kRows = 96, kColumns = 128;
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      const float u = static_cast<float>(c) / kColumns, v = static_cast<float>(r) / kRows;
      const float a = (u - 0.5f) * std::numbers::pi_v<float>;
      mesh->positions.push_back({std::sin(a), 2.0f * v - 1.0f, -std::cos(a)});
      mesh->normals.push_back({std::sin(a), 0, -std::cos(a)});
      mesh->uvs.push_back({u, v});
    }
  }
  for (uint32_t r = 0; r < kRows; ++r) {
    for (uint32_t c = 0; c < kColumns; ++c) {
      const uint32_t a = r * (kColumns + 1) + c, b = a + 1, d = a + kColumns + 1, e = d + 1;
      mesh->indices.insert(mesh->indices.end(), {a, b, e, a, e, d});
    }
  }
  return mesh;
}

struct PaintFrame {
  test::StepDefaults defaults{20};
  Scene scene;
  ControllerPaint* step = nullptr;
  UIDrag* touch = nullptr;
  int frame = 0;
  int64_t stamps = 0;

  explicit PaintFrame(bool spilling) {
    scene.GetLog().ClearSinks();
    LevelMaster* level = nullptr;
    {
      Scene::CreationBatch batch(scene);
      CameraObject& cameraObject = *test::BuildStepView(scene, {0, 0, -4}).stepCamera;

      const test::PaintableFigure figure =
          test::AddPaintableFigure(scene, nullptr, BodyMesh(), kLayer, kSize, {245, 230, 205, 255});
      figure.canvas->color = {230, 60, 70, 255};

      ToolHit& tool = test::AddColouredBrush(scene);
      tool.OnAction.Add([this] { ++stamps; });

      SceneObject& levelObject = scene.CreateObject("Level");
      level = &levelObject.AddComponent<LevelMaster>();
      level->character = *figure.character;
      SceneObject& stepObject = scene.CreateObject("Step", &levelObject);
      auto& follower = stepObject.AddComponent<PathFollower>();
      PaintAction* action =
          spilling
              ? static_cast<PaintAction*>(&stepObject.AddComponent<PaintActionCircleSpilling>())
              : &stepObject.AddComponent<PaintActionCircle>();
      step = &stepObject.AddComponent<ControllerPaint>();
      step->cam = cameraObject;
      step->follower = follower;
      step->targetLayer = 1u << kLayer;
      step->touchMove = true;
      step->nearTouch = 3.0f;
      step->lazySpeed = 1000.0f;  // the origin is on the finger every frame
      step->tool = tool;
      step->moveToolToHit = true;
      step->action = *action;
      step->localViewToolPos = {0.5f, -0.5f, 2.0f};
      levelObject.AddComponent<test::StepDriver>().step = *step;
      // The finger reaches the step through the game's relay, as in play.
      touch = test::AddHeldTouch(scene, *step).surface;
    }
    scene.Tick();
    step->Init(*level);
    step->Appear();
    for (int i = 0; i < 600 && step->State() != ControllerState::inProcess; ++i) scene.Tick();
    PointerEventData data;
    data.position = data.pressPosition = {540, 960};
    touch->OnPointerDown(data);
  }

  // A finger sweeping across the middle of the screen, 60 pixels a frame (beyond the spacing).
  void Frame() {
    const int x = 240 + (frame * 60) % 600;
    const int y = 700 + ((frame * 60) / 600 % 10) * 50;
    ++frame;
    PointerEventData data;
    data.position = {static_cast<float>(x), static_cast<float>(y)};
    touch->OnDrag(data);
    scene.Tick();
  }
};

void BM_PaintFrame(benchmark::State& state) {
  PaintFrame paint(state.range(0) != 0);
  for (auto _ : state) paint.Frame();
  state.counters["stamps_per_frame"] =
      benchmark::Counter(static_cast<double>(paint.stamps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintFrame)->Arg(0)->Arg(1)->ArgName("spilling")->Unit(benchmark::kMicrosecond);

// The stamp alone, optimised kernel and plain reference, on the same started canvas.
void BM_SoftStampKernel(benchmark::State& state) {
  CanvasPixels pixels;
  pixels.SetCanvasSize(kSize);
  pixels.Fill({245, 230, 205, 255});
  std::vector<Rgba32> source(pixels.Pixels().begin(), pixels.Pixels().end());
  pixels.Begin(source);
  pixels.SetColor({230, 60, 70, 255});
  int i = 0;
  for (auto _ : state) {
    pixels.PaintSoftDisc(100 + (i * 37) % 800, 100 + (i * 53) % 800, 38);
    pixels.TakeDirty();
    ++i;
  }
}
BENCHMARK(BM_SoftStampKernel)->Unit(benchmark::kMicrosecond);

void BM_SoftStampReference(benchmark::State& state) {
  CanvasReference reference;
  reference.canvasSize = kSize;
  reference.canvasLength = kSize * kSize;
  reference.hasCanvas = true;
  reference.canvasPixels.assign(static_cast<size_t>(kSize) * kSize, Rgba32{245, 230, 205, 255});
  reference.Init();
  reference.color = {230, 60, 70, 255};
  int i = 0;
  for (auto _ : state) {
    reference.PaintSoftDisc(100 + (i * 37) % 800, 100 + (i * 53) % 800, 38);
    ++i;
  }
}
BENCHMARK(BM_SoftStampReference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dabble
