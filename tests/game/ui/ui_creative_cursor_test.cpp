/*
 * Checks how the hand of the on-screen cursor follows its target: straight at the pointer,
 * trailing behind it, or gliding after a casting tool. Tests set the tuning flags, build the
 * scene, push pointer events or raise level and step events themselves, then tick and read the
 * hand's position and scale. The cursor gets to a tool by a chain: the loaded level leads to its
 * step machine, the machine's change to the step, and the end of the step's appearing to the tool.
 */
#include "game/ui/ui_creative_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/casting/controller_tool_mover.h"
#include "game/casting/tool.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/controller_state_machine.h"
#include "game/tutorial/ui_tutorial_cursor.h"

namespace dabble {
namespace {

class StillTool final : public Tool {
 public:
  void OnHit(const Ray&, const RayHit&) override {}
};

class StillToolStep final : public ControllerToolMover {};

class OtherStep final : public ControllerBase {
 public:
  void Init(LevelMaster&) override {}
};

// The cursor over a 1080 x 1920 screen at 60 frames a second, with tuning data, the real
// camera at (0, 0, -10) looking along +Z, a level manager and a level whose step machine holds
// a tool step and another step. The step and machine events are raised by the tests.
class UICreativeCursorTest : public ::testing::Test {
 protected:
  UICreativeCursorTest() {
    // The defaults outlive a single test, so they are reset before and after each one. This must
    // precede data->Init(), or it could undo what that call sets up.
    ResetDefaults();
    scene.GetLog().ClearSinks();
    data = std::make_shared<GameData>();
    data->enableCursor = true;
    data->Init();
    scene.Service<EventSystem>();
  }
  ~UICreativeCursorTest() override { ResetDefaults(); }
  static void ResetDefaults() {
    GameData::ResetDefault();
    LevelManager::ResetDefault();
    CameraBrain::ResetDefault();
  }

  // Kept out of the constructor so that a test can change `data` before the cursor exists.
  void Build() {
    Scene::CreationBatch batch(scene);
    levels = &scene.CreateObject("Levels").AddComponent<LevelManager>();
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    camera = &cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<CameraBrain>().cam = camera;

    SceneObject& levelObject = scene.CreateObject("Level");
    level = &levelObject.AddComponent<LevelMaster>();
    machine = &scene.CreateObject("Steps", &levelObject).AddComponent<ControllerStateMachine>();
    level->controllers = machine;
    tool = &scene.CreateObject("Tool", &levelObject).AddComponent<StillTool>();
    // Off the camera's axis, so the tool's point on the screen is not simply its centre.
    tool->GetTransform().SetPosition(Vec3(1.0f, 0.5f, 0.0f));
    toolStep = &scene.CreateObject("Draw", &levelObject).AddComponent<StillToolStep>();
    toolStep->tool = tool;
    otherStep = &scene.CreateObject("Look", &levelObject).AddComponent<OtherStep>();

    SceneObject& cursorObject = scene.CreateObject("Cursor");
    creative = &cursorObject.AddComponent<UICreativeCursor>();
    // The hand is a child of the cursor object: the child moves and scales, while a disabled
    // cursor is switched off at the parent.
    SceneObject& hand = scene.CreateObject("Hand", &cursorObject);
    hand.AddComponent<CanvasGroup>();
    cursor = &hand.AddComponent<UITutorialCursor>();
    creative->cursor = cursor;
  }
  void BuildAndStart() {
    Build();
    scene.Tick(1);
  }

  void Pointer(PointerAction action, Vec2 at) { scene.GetInput().PushPointer({action, 0, at}); }
  Vec3 HandAt() const { return cursor->Transform().Position(); }
  float HandScale() const { return cursor->Transform().LocalScale().x; }

  Scene scene;
  std::shared_ptr<GameData> data;
  LevelManager* levels = nullptr;
  Camera* camera = nullptr;
  LevelMaster* level = nullptr;
  ControllerStateMachine* machine = nullptr;
  StillTool* tool = nullptr;
  StillToolStep* toolStep = nullptr;
  OtherStep* otherStep = nullptr;
  UICreativeCursor* creative = nullptr;
  UITutorialCursor* cursor = nullptr;
};

TEST_F(UICreativeCursorTest, DisabledCursorStaysInactiveAndNothingMoves) {
  data->enableCursor = false;
  BuildAndStart();
  EXPECT_FALSE(creative->Owner().ActiveSelf());
  Pointer(PointerAction::Down, Vec2(100.0f, 200.0f));
  scene.Tick(3);
  EXPECT_EQ(HandAt(), Vec3(0.0f));
  EXPECT_EQ(HandScale(), 1.0f);
}

TEST_F(UICreativeCursorTest, MirrorsThePointer) {
  BuildAndStart();
  EXPECT_TRUE(creative->Owner().ActiveSelf());
  Pointer(PointerAction::Down, Vec2(100.0f, 200.0f));
  scene.Tick(1);
  EXPECT_EQ(HandAt(), Vec3(100.0f, 200.0f, 0.0f));
  Pointer(PointerAction::Move, Vec2(300.0f, 400.0f));
  scene.Tick(1);
  EXPECT_EQ(HandAt(), Vec3(300.0f, 400.0f, 0.0f));
}

TEST_F(UICreativeCursorTest, TrailsByInterpolation) {
  data->enableLazyCursor = true;
  BuildAndStart();
  Pointer(PointerAction::Down, Vec2(600.0f, 0.0f));
  scene.Tick(1);
  // One frame covers 5/60 of the remaining distance: 600 / 12 = 50, then 550 / 12 more, which
  // makes about 95.8.
  EXPECT_NEAR(HandAt().x, 600.0f * (5.0f / 60.0f), 1e-3f);  // lazyCursorSpeed 5 per second
  scene.Tick(1);
  EXPECT_NEAR(HandAt().x, 50.0f + 550.0f * (5.0f / 60.0f), 1e-3f);
}

TEST_F(UICreativeCursorTest, TrailsAtMostAThousandPixelsASecondAndSnapsOnWithinReach) {
  data->enableLazyCursor = true;
  // Without interpolation the hand moves 1000 / 60, about 16.7 pixels a frame: 500 after 30 frames
  // and 983.3 after 59. The rest fits into the sixtieth step, so it lands exactly on the pointer.
  data->lazyCursorUseLerp = false;
  BuildAndStart();
  Pointer(PointerAction::Down, Vec2(1000.0f, 0.0f));
  scene.Tick(1);
  EXPECT_NEAR(HandAt().x, 1000.0f / 60.0f, 1e-3f);
  scene.Tick(29);
  EXPECT_NEAR(HandAt().x, 500.0f, 1e-2f);
  scene.Tick(29);
  EXPECT_GT(HandAt().x, 980.0f);
  EXPECT_LT(HandAt().x, 1000.0f);
  scene.Tick(1);
  EXPECT_EQ(HandAt(), Vec3(1000.0f, 0.0f, 0.0f));  // snapped, no overshoot
  // About 5.8 pixels away, less than one frame's reach, so a single tick gets there.
  Pointer(PointerAction::Move, Vec2(1005.0f, 3.0f));
  scene.Tick(1);
  EXPECT_EQ(HandAt(), Vec3(1005.0f, 3.0f, 0.0f));
}

struct ReleaseCase {
  const char* name;
  int heldFrames;  // frames from the press to the release (at least 7)
  float durationScale;
  bool tap;
};

class UICreativeCursorRelease : public UICreativeCursorTest,
                                public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(UICreativeCursorRelease, ShortPressTapsLongPressReleases) {
  const ReleaseCase& c = GetParam();
  data->cursorAnimDurationScale = c.durationScale;
  BuildAndStart();
  Pointer(PointerAction::Down, Vec2(100.0f, 100.0f));
  scene.Tick(1);  // pressed: the press animation starts with the next frame
  scene.Tick(6);  // 0.1 s
  EXPECT_EQ(HandScale(), 0.65f);
  // The seven frames already run count towards the hold; a smaller heldFrames would make this
  // argument negative.
  scene.Tick(c.heldFrames - 7);
  Pointer(PointerAction::Up, Vec2(100.0f, 100.0f));
  scene.Tick(1);  // released: the animation starts with the next frame
  // The tap lasts 0.5 s x cursorAnimDurationScale, the release 0.1 s.
  const int frames = c.tap ? static_cast<int>(30.0f * c.durationScale + 0.5f) : 6;
  float highest = 0.0f;
  // Stops one frame short, so that the tick after the loop is the one that must land on exactly 1.
  // The tap runs 30 frames at scale 1 and 60 at scale 2, the release 6. Half way through the
  // release is frame 3: 0.65 + 0.35 / 2 = 0.825.
  for (int i = 1; i < frames; ++i) {
    scene.Tick(1);
    highest = std::max(highest, HandScale());
    if (i == frames / 2) {
      EXPECT_NE(HandScale(), 1.0f) << "still running half way";
      if (!c.tap) {
        EXPECT_NEAR(HandScale(), 0.825f, 1e-4f);  // linear from 65 %
      }
    }
  }
  // Only the tap's elastic release swings past the rest size.
  EXPECT_EQ(highest > 1.0f, c.tap);
  scene.Tick(1);
  EXPECT_EQ(HandScale(), 1.0f);
}

// GoogleTest builds the test names from these, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, UICreativeCursorRelease,
                         ::testing::Values(ReleaseCase{"Tap", 7, 1.0f, true},
                                           ReleaseCase{"SlowTap", 11, 2.0f, true},
                                           ReleaseCase{"Hold", 13, 1.0f, false},
                                           ReleaseCase{"LongHold", 60, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UICreativeCursorTest, GlidesAfterTheToolFromTheEndOfItsAppearingUntilItsStepHides) {
  BuildAndStart();
  levels->OnLevelLoaded.Raise(level);
  Pointer(PointerAction::Down, Vec2(100.0f, 100.0f));
  machine->OnChange.Raise(toolStep);
  scene.Tick(1);
  EXPECT_EQ(HandAt(), Vec3(100.0f, 100.0f, 0.0f));  // still appearing: the pointer leads
  EXPECT_FALSE(creative->HasTool());

  toolStep->OnAppearHandleEnd.Raise();
  const Vec3 s = camera->WorldToScreenPoint(tool->Center());
  scene.Tick(1);
  const Vec3 p(100.0f, 100.0f, 0.0f);
  // The factor is 0.25, so the first frame covers a quarter of the way from the pointer to the
  // tool.
  EXPECT_EQ(HandAt(), p + (s - p) * (15.0f / 60.0f));  // cursorToolSpeed 15 per second
  Pointer(PointerAction::Up, Vec2(100.0f, 100.0f));    // the finger lifts: the tool still leads
  // Each frame leaves three quarters of the gap. After 61 frames that is about 2 parts in 100
  // million, far below the tolerances.
  scene.Tick(60);
  EXPECT_NEAR(HandAt().x, s.x, 1e-2f);
  EXPECT_NEAR(HandAt().y, s.y, 1e-2f);
  EXPECT_NEAR(HandAt().z, s.z, 1e-4f);

  machine->OnPreChange.Raise(toolStep);  // the step starts to hide
  scene.Tick(1);
  // There is no glide back: one frame returns the hand to the last pointer position, although the
  // finger has already lifted.
  EXPECT_EQ(HandAt(), Vec3(100.0f, 100.0f, 0.0f));
}

TEST_F(UICreativeCursorTest, HidingOrAnotherStepReturnsToThePointer) {
  BuildAndStart();
  levels->OnLevelLoaded.Raise(level);
  machine->OnChange.Raise(toolStep);
  toolStep->OnAppearHandleEnd.Raise();
  EXPECT_TRUE(creative->HasTool());
  // No frame is ticked in this test, so HasTool() has to change within the raise itself. The hide
  // drops the tool but not the interest in the step: the next OnAppearHandleEnd works without a
  // new OnChange.
  toolStep->OnHide.Raise();
  EXPECT_FALSE(creative->HasTool());

  toolStep->OnAppearHandleEnd.Raise();  // appearing again after a restart
  EXPECT_TRUE(creative->HasTool());
  machine->OnChange.Raise(otherStep);
  EXPECT_FALSE(creative->HasTool());
}

TEST_F(UICreativeCursorTest, LetsGoOfTheOutgoingLevelsMachine) {
  BuildAndStart();
  levels->OnLevelLoaded.Raise(level);
  EXPECT_EQ(machine->OnChange.Count(), 1u);
  EXPECT_EQ(machine->OnPreChange.Count(), 1u);
  levels->OnLevelPreLoad.Raise(true, level);
  EXPECT_EQ(machine->OnChange.Count(), 0u);
  EXPECT_EQ(machine->OnPreChange.Count(), 0u);
  // With the subscriptions gone this change is not heard, so the end of the step's appearing finds
  // no listener and brings no tool.
  machine->OnChange.Raise(toolStep);
  toolStep->OnAppearHandleEnd.Raise();
  EXPECT_FALSE(creative->HasTool());
}

TEST(UICreativeCursorValidation, NamesAMissingHand) {
  Scene scene;
  scene.CreateObject("Cursor").AddComponent<UICreativeCursor>();
  const ValidationReport report = ValidateScene(scene);
  // Asserted, not just expected, because the next line reads the first issue and must not run on
  // an empty list.
  ASSERT_EQ(report.Issues().size(), 1u);
  EXPECT_EQ(report.Issues()[0].where, "Cursor: UICreativeCursor.cursor");
}

}  // namespace
}  // namespace dabble
