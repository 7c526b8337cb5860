#pragma once
// A headless scene for the tool and paint steps: the tuning asset, the real camera at
// (0, 0, -5) with its brain (cuts) and the step's camera object at the same place, a character
// whose paintable body is a 2 x 2 quad at z = 0 on layer 8 (texture coordinate ((x + 1) / 2,
// (y + 1) / 2) at world (x, y)) with a 256 square canvas, a ToolHit with its colour part, a
// level, a driver that executes the step once per frame as the step machine does, and the
// game's relay from the touch surface to the step.
// Registered defaults are reset before and after.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "game/base/ui_drag.h"
#include "game/casting/path_follower.h"
#include "game/casting/point_path.h"
#include "game/casting/tool_hit.h"
#include "game/frame/level_master.h"
#include "game/painting/paint_canvas.h"
#include "tests/game/casting/held_touch_delivery.h"
#include "tests/game/steps/step_view.h"
#include "tests/support/coloured_brush.h"
#include "tests/support/paintable_figure.h"
#include "tests/support/step_defaults.h"
#include "tests/support/step_driver.h"
#include "tests/support/test_meshes.h"

namespace dabble::test {

// Step: a ControllerToolMover kind with a public default constructor.
template <class Step>
class ToolStepFixture : public ::testing::Test {
 protected:
  static constexpr int kLayer = 8;
  static constexpr int kCanvasSize = 256;

  ToolStepFixture() { scene.GetLog().ClearSinks(); }

  // Builds everything; `path` (world points, 2n + 1) puts the step in path mode.
  void Build(const std::vector<Vec3>& path = {}) {
    Scene::CreationBatch batch(scene);
    const StepView stepView = BuildStepView(scene, {0, 0, -5});
    camera = stepView.camera;
    CameraObject& cameraObject = *stepView.stepCamera;

    const PaintableFigure figure =
        AddPaintableFigure(scene, nullptr, MakeUvQuad(), kLayer, kCanvasSize, {255, 255, 255, 255});
    collider = figure.collider;
    canvas = figure.canvas;
    canvas->color = {200, 30, 40, 255};

    tool = &AddColouredBrush(scene);
    tool->OnSelect.Add([this] { ++selects; });
    tool->OnDeselect.Add([this] { ++deselects; });
    tool->OnAction.Add([this] { ++actions; });

    SceneObject& levelObject = scene.CreateObject("Level");
    level = &levelObject.AddComponent<LevelMaster>();
    level->character = *figure.character;

    SceneObject& stepObject = scene.CreateObject("Step", &levelObject);
    follower = &stepObject.AddComponent<PathFollower>();
    if (!path.empty()) {
      SceneObject& pathObject = scene.CreateObject("Path", &stepObject);
      auto& pointPath = pathObject.AddComponent<PointPath>();
      for (const Vec3& p : path) {
        SceneObject& point = scene.CreateObject("Point", &pathObject);
        point.GetTransform().SetPosition(p);
        pointPath.points.emplace_back(point.GetTransform());
      }
      follower->path = pointPath;
    }
    step = &stepObject.AddComponent<Step>();
    step->cam = cameraObject;
    step->follower = *follower;
    step->targetLayer = 1u << kLayer;
    step->tool = *tool;
    step->localViewToolPos = {0.5f, -0.5f, 2.0f};
    step->localHideToolPos = {2.0f, -3.0f, 2.0f};
    step->hideDelay = 0.1f;
    ConfigureStep(*step);
    levelObject.AddComponent<StepDriver>().step = *step;

    const HeldTouch held = AddHeldTouch(scene, *step);
    touch = held.surface;
    delivery = held.delivery;
  }

  virtual void ConfigureStep(Step&) {}

  // Runs a frame so that first-frame handlers (the canvas's start-up) are done, binds the step
  // to the level and lets it appear; then runs frames until it processes.
  void StartStep() {
    scene.Tick();
    step->Init(*level);
    ASSERT_TRUE(step->Appear());
    TickUntil(ControllerState::inProcess);
    ASSERT_EQ(step->State(), ControllerState::inProcess);
  }

  // Runs frames while the step stays in `state` (or until it reaches it), at most `limit`.
  void TickWhile(ControllerState state, int limit = 600) {
    for (int i = 0; i < limit && step->State() == state; ++i) scene.Tick();
  }
  void TickUntil(ControllerState state, int limit = 600) {
    for (int i = 0; i < limit && step->State() != state; ++i) scene.Tick();
  }

  // The surface's events reach the step through the relay.
  void Press(Vec2 at) {
    PointerEventData data;
    data.position = data.pressPosition = at;
    touch->OnPointerDown(data);
  }
  void Release() {
    PointerEventData data;
    touch->OnPointerUp(data);
  }
  // One frame with the finger held: the step sees it in its Execute, then late in the frame.
  void HeldFrame() { scene.Tick(); }

  StepDefaults defaults{20};
  Scene scene;
  Camera* camera = nullptr;
  MeshCollider* collider = nullptr;
  PaintCanvas* canvas = nullptr;
  ToolHit* tool = nullptr;
  LevelMaster* level = nullptr;
  PathFollower* follower = nullptr;
  Step* step = nullptr;
  UIDrag* touch = nullptr;
  HeldTouchDelivery* delivery = nullptr;
  int selects = 0, deselects = 0, actions = 0;
};

}  // namespace dabble::test
