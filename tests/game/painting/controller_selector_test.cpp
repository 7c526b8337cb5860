// The selector step: tool and camera in the appear phase, overlay, brush application (colour with
// its alpha, pattern, stencil, tool action, finish), a second brush before hiding, and the hide
// phase.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/validation_report.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/base/ui_drag.h"
#include "game/casting/tool_hit.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"
#include "game/painting/controller_selector.h"
#include "tests/game/painting/paint_scene_fixture.h"
#include "tests/game/steps/step_view.h"
#include "tests/support/step_defaults.h"
#include "tests/support/step_driver.h"

namespace dabble::test {
namespace {

// Patterns and stencils in these tests are built with this same side, because the canvas does not
// use textures of another size.
constexpr int kSelectorCanvasSize = 8;
const Rgba32 kWhite{255, 255, 255, 255};

// Builds a level with a character whose body carries the canvas, a display tool and the selector
// step. The raw pointers refer to components owned by the scene. Tests change the step's fields
// before StartStep when the appear phase depends on them, and before AppyTool when the brush
// application does.
class ControllerSelectorTest : public ::testing::Test {
 protected:
  ControllerSelectorTest() {
    scene.GetLog().ClearSinks();

    Scene::CreationBatch batch(scene);
    BuildStepView(scene, {0, 0, -5});
    SceneObject& figure = scene.CreateObject("Figure");
    SceneObject& body = scene.CreateObject("Body", &figure);
    auto& renderer = body.AddComponent<MeshRenderer>();
    renderer.mesh = std::make_shared<Mesh>();
    renderer.sharedMaterials.push_back(std::make_shared<Material>(Shader::Character));
    auto& collider = body.AddComponent<BoxCollider>();
    canvas = &body.AddComponent<PaintCanvas>();
    canvas->targetRenderer = renderer;
    canvas->targetCollider = collider;
    canvas->canvasSize = kSelectorCanvasSize;
    canvas->intColor = kWhite;
    auto& character = figure.AddComponent<Character>();
    character.paintCanvas = *canvas;

    tool = &scene.CreateObject("Display Tool").AddComponent<ToolHit>();
    tool->OnAction.Add([this] { ++actions; });
    tool->OnDeselect.Add([this] { ++deselects; });

    SceneObject& levelObject = scene.CreateObject("Level");
    level = &levelObject.AddComponent<LevelMaster>();
    level->character = character;
    step = &scene.CreateObject("Selector", &levelObject).AddComponent<ControllerSelector>();
    step->tool = *tool;
    step->localViewToolPos = {0.5f, -0.5f, 2.0f};
    step->localHideToolPos = {2.0f, -3.0f, 2.0f};
    step->hideDelay = 0.1f;
    levelObject.AddComponent<StepDriver>().step = *step;
  }
  // The tick has to come first, since the canvas creates its texture in its start-up. A failed
  // ASSERT_TRUE in here leaves this helper but not the calling test, which then runs on.
  void StartStep() {
    scene.Tick();  // the canvas's start-up
    step->Init(*level);
    ASSERT_TRUE(step->Appear());
  }
  // Returns the number of ticks used, 0 if the state already holds. Running into the limit is not
  // reported as a failure, so a test that depends on the state asserts it afterwards.
  int TicksUntil(ControllerState state, int limit = 600) {
    int n = 0;
    for (; n < limit && step->State() != state; ++n) scene.Tick();
    return n;
  }
  static std::shared_ptr<PaintTool> Brush(Rgba32 color, std::shared_ptr<Texture2D> pattern = {}) {
    auto b = std::make_shared<PaintTool>();
    b->color = color;
    b->pattern = std::move(pattern);
    return b;
  }
  // Paints pixel (x, y) at full strength in a fresh paint session and returns it.
  Rgba32 PaintedPixel(int x, int y) {
    // SetCanvasPixel has no effect before the first Init, and Clear empties the working copy, so a
    // session is opened here. Rows follow one another in the copy: (2, 2) is index 2 + 2 * 8 = 18.
    canvas->Init();
    canvas->SetCanvasPixel(x, y, 1.0f);
    return canvas->Pixels().Pixels()[static_cast<size_t>(x + y * kSelectorCanvasSize)];
  }

  StepDefaults defaults{20};
  Scene scene;
  PaintCanvas* canvas = nullptr;
  ToolHit* tool = nullptr;
  LevelMaster* level = nullptr;
  ControllerSelector* step = nullptr;
  int actions = 0, deselects = 0;
};

TEST_F(ControllerSelectorTest, FreshStepCarriesTheAuthoredDefaults) {
  EXPECT_TRUE(step->AutoFinish());
  // Built outside the scene because the fixture has already changed hideDelay on its own step to
  // 0.1.
  ControllerSelector fresh;
  EXPECT_TRUE(fresh.autoFinish);
  EXPECT_EQ(fresh.hideDelay, 1.0f);
  EXPECT_EQ(fresh.toolAppearSpeedScale, 1.0f);
  EXPECT_FALSE(fresh.appendOver);
}

TEST_F(ControllerSelectorTest, AppearPutsTheToolOutOfViewThenGlidesItIn) {
  StartStep();
  EXPECT_EQ(tool->GetTransform().Position(), step->ToolHidePos());
  // The local position (2, -3, 2) is taken relative to the view at (0, 0, -5), so z becomes 2 - 5
  // = -3.
  EXPECT_EQ(step->ToolHidePos(), Vec3(2.0f, -3.0f, -3.0f));
  TicksUntil(ControllerState::inProcess);
  ASSERT_EQ(step->State(), ControllerState::inProcess);
  EXPECT_LT(SqrMagnitude(tool->GetTransform().Position() - step->ToolViewPos()),
            Tool::kArrivalSqrDistance);
}

TEST_F(ControllerSelectorTest, ASlowToolDelaysTheEndOfTheAppearPhase) {
  step->toolAppearSpeedScale = 0.05f;
  StartStep();
  // The camera is in place from the start; the phase ends in the frame the tool arrives.
  int frames = 0;
  // Checking the distance before each tick catches a phase that outlasts the tool's arrival, and
  // the check after the loop catches one that ends too early. The limit of 2000 keeps a tool that
  // does not arrive from hanging the test.
  for (; frames < 2000 && step->State() == ControllerState::inAppear; ++frames) {
    EXPECT_GE(SqrMagnitude(tool->GetTransform().Position() - step->ToolViewPos()),
              Tool::kArrivalSqrDistance);
    scene.Tick();
  }
  ASSERT_EQ(step->State(), ControllerState::inProcess);
  EXPECT_LT(SqrMagnitude(tool->GetTransform().Position() - step->ToolViewPos()),
            Tool::kArrivalSqrDistance);
  EXPECT_GT(frames, 100);
}

TEST_F(ControllerSelectorTest, OverlayFadesInWhenTheStepAppearsAndAnEmptyOneShowsNothing) {
  step->over = UniformTexture(kSelectorCanvasSize, {0, 0, 255, 255});
  StartStep();
  // The overlay counts as shown as soon as StartStep returns, before a single frame of its fade
  // has run.
  EXPECT_TRUE(canvas->HasOver());

  // A later selector step without an overlay leaves the shown one alone.
  step->over = nullptr;
  ASSERT_TRUE(step->Restart());
  EXPECT_TRUE(canvas->HasOver());
}

TEST_F(ControllerSelectorTest, NoOverlayTextureShowsNoOverlay) {
  StartStep();
  EXPECT_FALSE(canvas->HasOver());
}

TEST_F(ControllerSelectorTest, AppliedBrushSetsColourPatternAndStencilAndFinishes) {
  step->stencil =
      UniformTexture(kSelectorCanvasSize, {0, 0, 0, 255});  // red 0: paint may go nowhere
  StartStep();
  TicksUntil(ControllerState::inProcess);
  const auto brush = Brush({10, 200, 30, 255}, UniformTexture(kSelectorCanvasSize, kWhite));
  // Colour, pattern, stencil, tool action and progress all take effect inside this call. The
  // change to inHide waits for the next tick, which is why the state is checked after one.
  step->AppyTool(*brush);

  EXPECT_EQ(canvas->color, (Rgba32{10, 200, 30, 255}));
  EXPECT_TRUE(canvas->Pixels().HasPattern());
  EXPECT_TRUE(canvas->Pixels().HasStencil());
  EXPECT_FALSE(canvas->CanPaint(3, 3));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(step->Progress(), 1.0f);

  scene.Tick();
  EXPECT_EQ(step->State(), ControllerState::inHide);
  EXPECT_EQ(deselects, 0);  // the tool was never selected, so no event
  EXPECT_FALSE(tool->IsActive());
  // The hide phase ends with the tool back near its hide position, not merely after hideDelay has
  // passed.
  TicksUntil(ControllerState::finished);
  ASSERT_EQ(step->State(), ControllerState::finished);
  EXPECT_LT(SqrMagnitude(tool->GetTransform().Position() - step->ToolHidePos()),
            Tool::kArrivalSqrDistance);
}

TEST_F(ControllerSelectorTest, NoStencilAndNoPatternSwitchBothOff) {
  step->stencil = UniformTexture(kSelectorCanvasSize, {0, 0, 0, 255});
  StartStep();
  TicksUntil(ControllerState::inProcess);
  step->AppyTool(*Brush({1, 2, 3, 255}, UniformTexture(kSelectorCanvasSize, kWhite)));
  ASSERT_TRUE(canvas->Pixels().HasStencil());

  // The first brush left a pattern and a closed stencil on the canvas. Applying a brush with
  // neither must remove them, or the old stencil would go on refusing paint at every pixel.
  step->stencil = nullptr;
  step->AppyTool(*Brush({1, 2, 3, 255}));
  canvas->Init();
  EXPECT_FALSE(canvas->Pixels().HasPattern());
  EXPECT_FALSE(canvas->Pixels().HasStencil());
  for (int y = 0; y < kSelectorCanvasSize; ++y)
    for (int x = 0; x < kSelectorCanvasSize; ++x) EXPECT_TRUE(canvas->CanPaint(x, y));
}

TEST_F(ControllerSelectorTest, ASecondBrushBeforeHidingRepeatsTheWholeApplication) {
  StartStep();
  TicksUntil(ControllerState::inProcess);
  step->AppyTool(*Brush({255, 0, 0, 255}));
  // No tick has passed since the first brush, so the step is still in process and accepts this
  // one. The later colour replaces the earlier, while the tool action fires once for each brush.
  step->AppyTool(*Brush({0, 0, 255, 255}));
  EXPECT_EQ(canvas->color, (Rgba32{0, 0, 255, 255}));
  EXPECT_EQ(actions, 2);
  scene.Tick();
  EXPECT_EQ(step->State(), ControllerState::inHide);
}

TEST_F(ControllerSelectorTest, ATranslucentBrushPaintsWithItsAlpha) {
  StartStep();
  TicksUntil(ControllerState::inProcess);
  step->AppyTool(*Brush({0, 0, 0, 255}));
  EXPECT_EQ(PaintedPixel(1, 1), (Rgba32{0, 0, 0, 255}));
  canvas->Clear();

  // Alpha 128 is about half strength, so black over white should land near the middle; the checks
  // ask just for a grey strictly between the two. A different pixel is used because (1, 1) keeps
  // its black through Clear.
  step->AppyTool(*Brush({0, 0, 0, 128}));
  const Rgba32 painted = PaintedPixel(2, 2);
  // Between the white canvas and black.
  EXPECT_GT(painted.r, 0);
  EXPECT_LT(painted.r, 255);
  EXPECT_EQ(painted.r, painted.g);
  EXPECT_EQ(painted.g, painted.b);
}

TEST_F(ControllerSelectorTest, TouchesAreIgnored) {
  SceneObject& touchObject = scene.CreateObject("Touch");
  UIDrag& touch = touchObject.AddComponent<UIDrag>();
  StartStep();
  TicksUntil(ControllerState::inProcess);
  for (int i = 0; i < 30; ++i) {
    // Sent again in each frame, as for a finger held down. Neither the 30 frames nor the release
    // may select the tool, fire its action or end the step.
    step->InputDown(touch);
    scene.Tick();
  }
  step->InputUp(touch);
  scene.Tick();
  EXPECT_EQ(step->State(), ControllerState::inProcess);
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(tool->IsActive());
}

TEST_F(ControllerSelectorTest, ValidationNamesAMissingToolAndEmptyBrushes) {
  // Validates the scene afresh on every call, so edits made between two calls are seen. An issue
  // matches by severity, by the object name somewhere in its location and by the field at the end.
  // The leading dot in the field keeps a longer name that merely ends in the same letters from
  // matching.
  auto issueAt = [this](std::string_view field, Severity severity) {
    const ValidationReport report = ValidateScene(scene);
    for (const ValidationIssue& issue : report.Issues()) {
      if (issue.severity == severity && issue.where.find("Selector") != std::string::npos &&
          issue.where.ends_with(field)) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(issueAt(".paints", Severity::Warning));  // no brush: the step never ends
  EXPECT_FALSE(issueAt(".tool", Severity::Error));
  // An empty list is a warning, but a null entry in a filled list is an error, even next to a
  // valid brush.
  step->paints = {Brush(kWhite), nullptr};
  EXPECT_TRUE(issueAt(".paints", Severity::Error));
  step->paints = {Brush(kWhite)};
  EXPECT_FALSE(issueAt(".paints", Severity::Warning));
  EXPECT_FALSE(issueAt(".paints", Severity::Error));
  step->tool = Ref<Tool>();
  EXPECT_TRUE(issueAt(".tool", Severity::Error));
}

}  // namespace
}  // namespace dabble::test
