// The in-level panel in the game's UI scene: the finger's road to the current step through the
// real pointer routing, hints and buttons chosen by step kind (and re-applied when Process is
// set again for a new step), the reveal of a self-finishing step's buttons, the pop-up picture,
// and presses while the panel is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/validation_report.h"
#include "engine/ui/canvas_group.h"
#include "game/casting/controller_cast.h"
#include "game/decor/controller_decor_placer.h"
#include "game/decor/holder_decor.h"
#include "game/steps/controller_camera.h"
#include "tests/game/ui/level_loop_rig.h"

namespace dabble::testing {
namespace {

// A drawing step that records what reaches it. Its progress rises at `rate` per second while it
// processes; with `holdAtFull` reaching 1 does not end it (only Finish does).
class DrawStep final : public ControllerCast {
 public:
  struct Input {
    bool down;
    Vec2 position;
    float now;
  };
  float rate = 0;
  bool holdAtFull = false;
  std::vector<Input> inputs;
  int restarts = 0;

  void Init(LevelMaster& level) override { ControllerCamera::Init(level); }
  bool Appear() override { return ControllerBase::Appear(); }
  bool Restart() override {
    ++restarts;
    return ControllerBase::Restart();
  }
  void InputDown(const UIDrag& touch) override {
    inputs.push_back({true, touch.Position(), GetScene().GetTime().now});
  }
  void InputUp(const UIDrag& touch) override {
    inputs.push_back({false, touch.Position(), GetScene().GetTime().now});
  }
  int Count(bool down) const {
    int n = 0;
    for (const Input& i : inputs) n += i.down == down;
    return n;
  }

 protected:
  bool CheckFinish() override { return holdAtFull ? false : ControllerBase::CheckFinish(); }
  bool HandleApear() override { return ControllerBase::HandleApear(); }
  bool HandleProcess() override {
    SetProgress(Progress() + rate * GetScene().GetTime().deltaTime);
    return ControllerBase::HandleProcess();
  }
  void OnRayHit(const Ray&, const RayHit&) override {}
  void OnRayMiss(const Ray&, const RayHit&) override {}
};

struct StepKind {
  bool autoFinish;
  bool touchMove;
};

struct ProcessRig : LevelLoopRig {
  // One level of drawing steps of the given kinds (each switching the UI to Process as it
  // appears), with `between` camera steps after the first if asked.
  explicit ProcessRig(const std::vector<StepKind>& kinds, bool cameraAfterFirst = false) {
    Build({[this, kinds, cameraAfterFirst](SceneObject& root, LevelMaster& level) {
      LevelParts parts = AddCharacterAndMachine(root, level);
      for (size_t i = 0; i < kinds.size(); ++i) {
        DrawStep& step = AddStep<DrawStep>(parts, "Draw " + std::to_string(i));
        step.autoFinish = kinds[i].autoFinish;
        step.touchMove = kinds[i].touchMove;
        step.hideDelay = 0.2f;
        AddUIHook(step, OnActionEnum::OnAppear, UIState::Process);
        if (i == 0 && cameraAfterFirst) {
          auto& camera = AddStep<ControllerCamera>(parts, "Camera");
          camera.hideDelay = 0.1f;
          AddUIHook(camera, OnActionEnum::OnAppear, UIState::Process);
        }
      }
    }});
    // The stored level loads in the first frame; the hidden panels' fades end before play.
    Frames(20);
  }
  template <class T = ControllerBase>
  T* Current() const {
    return dynamic_cast<T*>(CurrentStep());
  }
  DrawStep& Draw() const { return *Current<DrawStep>(); }
  int Index() const { return Level()->Controllers()->CurrentIndex(); }
  // Taps start and runs until the current step processes.
  void StartAndProcess() {
    Tap(kStartButton);
    FramesUntil(
        [this] { return CurrentStep() && CurrentStep()->State() == ControllerState::inProcess; });
    ASSERT_EQ(CurrentStep()->State(), ControllerState::inProcess);
  }
  CanvasGroup& Buttons() const { return *process->buttonGroup; }
  bool Shown(const UIElement& e) const { return e.IsEnabled(); }
};

TEST(UIPanelProcessTest, HeldFingerReachesTheStepTwiceOnThePressThenOncePerFrame) {
  ProcessRig rig({{false, false}});
  rig.StartAndProcess();
  ASSERT_TRUE(rig.process->IsShown());
  DrawStep& step = rig.Draw();

  rig.Frame({{PointerAction::Down, 0, LevelLoopRig::kFinger}});
  ASSERT_EQ(step.inputs.size(), 2u);
  EXPECT_TRUE(step.inputs[0].down && step.inputs[1].down);
  EXPECT_EQ(step.inputs[0].position, LevelLoopRig::kFinger);
  EXPECT_EQ(step.inputs[1].position, LevelLoopRig::kFinger);
  EXPECT_EQ(step.inputs[0].now, step.inputs[1].now);

  const Vec2 dragged = LevelLoopRig::kFinger + Vec2(120, -80);
  rig.Frame({{PointerAction::Move, 0, dragged}});
  rig.Frame();
  ASSERT_EQ(step.inputs.size(), 4u);
  EXPECT_EQ(step.inputs[2].position, dragged);
  EXPECT_EQ(step.inputs[3].position, dragged);
  EXPECT_LT(step.inputs[2].now, step.inputs[3].now);

  rig.Frame({{PointerAction::Up, 0, dragged + Vec2(300, 0)}});
  rig.Frames(3);
  ASSERT_EQ(step.inputs.size(), 5u);
  EXPECT_FALSE(step.inputs[4].down);
  // The last drag position, not the release point.
  EXPECT_EQ(step.inputs[4].position, dragged);
}

TEST(UIPanelProcessTest, HintsAndButtonsFollowTheKindOfDrawingStep) {
  struct Case {
    const char* name;
    StepKind kind;
    bool buttons, draw, free, hold, targetIn;
  };
  const Case cases[] = {
      {"path", {false, false}, true, true, false, false, false},
      {"free", {false, true}, true, false, true, false, true},
      {"self-finishing", {true, false}, false, false, false, true, false},
      // Free drawing whose progress does reach 1 (like a decor step) finishes by itself too.
      {"free with auto finish", {true, true}, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessRig rig({c.kind});
    rig.StartAndProcess();
    rig.Frames(40);  // fades and slides are over
    EXPECT_EQ(rig.Buttons().alpha, c.buttons ? 1.0f : 0.0f);
    EXPECT_EQ(rig.Buttons().interactable, c.buttons);
    EXPECT_EQ(rig.Shown(*rig.process->hintDraw), c.draw);
    EXPECT_EQ(rig.Shown(*rig.process->hintFree), c.free);
    EXPECT_EQ(rig.Shown(*rig.process->hintHold), c.hold);
    const float x = rig.process->target->targetTransform->LocalPosition().x;
    EXPECT_EQ(x == 0.0f, c.targetIn) << x;
    EXPECT_EQ(UIPanelProcess::IsSelfFinishing(rig.Draw()), !c.buttons);
  }
}

TEST(UIPanelProcessTest, SelfFinishingStepShowsItsButtonsAtOnceWhenItReachesFullProgress) {
  ProcessRig rig({{true, false}});
  rig.StartAndProcess();
  DrawStep& step = rig.Draw();
  step.rate = 2.0f;  // full after half a second
  step.holdAtFull = true;
  int frames = 0;
  while (step.Progress() < 1.0f && frames++ < 200) {
    EXPECT_EQ(rig.Buttons().alpha, 0.0f);
    EXPECT_FALSE(rig.Buttons().interactable);
    rig.Frame();
  }
  // The late handler of the frame that reached 1, with no fade.
  EXPECT_EQ(rig.Buttons().alpha, 1.0f);
  EXPECT_TRUE(rig.Buttons().interactable);
  EXPECT_GT(frames, 20);
}

TEST(UIPanelProcessTest, ProcessSetAgainForANewStepReappliesHintsAndButtonsWithoutAFade) {
  ProcessRig rig({{false, false}, {true, false}}, /*cameraAfterFirst=*/true);
  rig.StartAndProcess();
  rig.Frames(40);
  ASSERT_TRUE(rig.Shown(*rig.process->hintDraw));
  ASSERT_EQ(rig.Buttons().alpha, 1.0f);

  // The finish button ends the path step (a press on a button is not one on the surface, so
  // the hint stays); the camera step then sets Process again: not a drawing step, so hints
  // and buttons stay as they were.
  rig.Tap(LevelLoopRig::kFinishButton);
  rig.FramesUntil([&] { return rig.Index() == 1; });
  ASSERT_EQ(rig.Index(), 1);
  rig.Frame();
  EXPECT_TRUE(rig.Shown(*rig.process->hintDraw));
  EXPECT_EQ(rig.Buttons().alpha, 1.0f);
  EXPECT_FALSE(rig.Shown(*rig.process->hintHold));
  EXPECT_EQ(rig.process->group->alpha, 1.0f);

  // The camera step is ended with the finish button too. The self-finishing step: buttons
  // hidden, hold hint, the path hint put away, and the panel never faded.
  rig.Tap(LevelLoopRig::kFinishButton);
  rig.FramesUntil([&] { return rig.Index() == 2; });
  ASSERT_EQ(rig.Index(), 2);
  EXPECT_FALSE(rig.Shown(*rig.process->hintDraw));
  EXPECT_EQ(rig.Buttons().alpha, 0.0f);
  EXPECT_FALSE(rig.Buttons().interactable);
  EXPECT_TRUE(rig.Shown(*rig.process->hintHold));
  EXPECT_EQ(rig.process->group->alpha, 1.0f);
  EXPECT_TRUE(rig.process->IsShown());
}

// A path step that completes by itself hides in the frame it reaches full progress, so the panel
// never sees it there; the camera step after it can only be ended with the finish button, which
// must therefore be back (otherwise the player is stuck with nothing to press).
TEST(UIPanelProcessTest, AStepAfterASelfFinishingOneGetsItsButtonsBack) {
  ProcessRig rig({{true, false}, {true, false}}, /*cameraAfterFirst=*/true);
  rig.StartAndProcess();
  rig.Draw().rate = 2.0f;  // reaches 1 in half a second, with no press of finish
  EXPECT_EQ(rig.Buttons().alpha, 0.0f);
  rig.FramesUntil([&] { return rig.Index() == 1; });
  ASSERT_EQ(rig.Index(), 1);
  rig.FramesUntil([&] { return rig.CurrentStep()->State() == ControllerState::inProcess; });
  rig.Frame();
  EXPECT_EQ(rig.Buttons().alpha, 1.0f);
  EXPECT_TRUE(rig.Buttons().interactable);
  rig.Tap(LevelLoopRig::kFinishButton);
  rig.FramesUntil([&] { return rig.Index() == 2; });
  EXPECT_EQ(rig.Index(), 2) << "the finish button ends the camera step";
}

TEST(UIPanelProcessTest, PopUpIsThrownOncePerDrawingStepAsItStartsToHide) {
  ProcessRig rig({{false, false}, {false, false}}, /*cameraAfterFirst=*/true);
  UIPopText& pop = *rig.process->popText;
  pop.time = 0.05f;
  rig.StartAndProcess();
  EXPECT_FALSE(pop.InAction());
  EXPECT_EQ(pop.GetTransform().LocalPosition(), Vec3(30.0f, 40.0f, 0.0f));

  rig.Tap(LevelLoopRig::kRestartButton);
  EXPECT_EQ(rig.Draw().restarts, 1);
  EXPECT_FALSE(pop.InAction());  // a restart is no hide

  rig.Draw().Finish();
  rig.Frame();
  ASSERT_EQ(rig.CurrentStep()->State(), ControllerState::inHide);
  EXPECT_TRUE(pop.InAction());
  rig.FramesUntil([&] { return !pop.InAction(); });
  ASSERT_FALSE(pop.InAction());

  // The camera step hides without a throw; the next drawing step throws again.
  rig.FramesUntil([&] { return rig.Index() == 1; });
  rig.FramesUntil([&] { return rig.CurrentStep()->State() == ControllerState::inProcess; });
  rig.CurrentStep()->Finish();
  rig.FramesUntil([&] { return rig.Index() == 2; });
  ASSERT_EQ(rig.Index(), 2);
  EXPECT_FALSE(pop.InAction());
  rig.FramesUntil([&] { return rig.CurrentStep()->State() == ControllerState::inProcess; });
  rig.Draw().Finish();
  rig.Frame();
  EXPECT_TRUE(pop.InAction());
}

TEST(UIPanelProcessTest, WhileThePanelIsHiddenAPressOnlyPutsShownHintsAway) {
  ProcessRig rig({{false, false}});
  rig.StartAndProcess();
  DrawStep& step = rig.Draw();
  rig.ui->SetCurentState(UIState::Start);
  rig.Frames(20);
  ASSERT_FALSE(rig.process->IsShown());
  rig.process->hintHold->Show(false);  // shown by someone else, say the tutorial

  // Away from the start panel's buttons, onto the touch surface.
  rig.Frame({{PointerAction::Down, 0, LevelLoopRig::kFinger}});
  rig.Frame({{PointerAction::Up, 0, LevelLoopRig::kFinger}});
  EXPECT_FALSE(rig.Shown(*rig.process->hintHold));
  EXPECT_TRUE(step.inputs.empty());
  EXPECT_EQ(step.State(), ControllerState::inProcess);
}

// The game's own drawing steps over the rig's quad: paint steps along a path, under the finger
// (touch) or shifted by it (drag), and a touch-mode decor step with two spots that any hit on the
// quad reaches.
enum class RealKind { pathPaint, touchPaint, dragPaint, touchDecor };

struct RealStepRig : LevelLoopRig {
  RealStepRig(RealKind kind, bool autoFinish) {
    Build({[this, kind, autoFinish](SceneObject& root, LevelMaster& level) {
      LevelParts parts = AddCharacterAndMachine(root, level);
      CameraObject& near = AddCameraObject(root, "Near Camera", {0, 0, -4});
      ControllerCast* step = nullptr;
      switch (kind) {
        case RealKind::pathPaint: step = &AddPathPaint(parts, "Paint", near); break;
        case RealKind::touchPaint: step = &AddFreePaint(parts, near, true); break;
        case RealKind::dragPaint: step = &AddFreePaint(parts, near, false); break;
        case RealKind::touchDecor: step = &AddTouchDecor(parts, near); break;
      }
      step->autoFinish = autoFinish;
      AddUIHook(*step, OnActionEnum::OnAppear, UIState::Process);
    }});
    Frames(20);
  }
  ControllerPaint& AddFreePaint(LevelParts& parts, CameraObject& cam, bool touchMove) {
    auto& step = AddStep<ControllerPaint>(parts, "Spray");
    SceneObject& o = step.Owner();
    step.follower = o.AddComponent<PathFollower>();  // no path: a free mode
    step.touchMove = touchMove;
    step.cam = cam;
    step.targetLayer = 1u << kLayer;
    step.tool = AddTool(o, "Spray Can");
    step.action = o.AddComponent<PaintActionCircle>();
    step.hideDelay = 0.2f;
    return step;
  }
  ControllerDecorPlacer& AddTouchDecor(LevelParts& parts, CameraObject& cam) {
    auto& step = AddStep<ControllerDecorPlacer>(parts, "Stickers");
    SceneObject& o = step.Owner();
    step.follower = o.AddComponent<PathFollower>();
    step.touchMove = true;
    step.cam = cam;
    step.targetLayer = 1u << kLayer;
    step.tool = AddTool(o, "Sticker Hand");
    step.radius = 10.0f;  // the whole quad is within reach of either spot
    step.hideDelay = 0.2f;
    SceneObject& spots = scene.CreateObject("Spots", &o);
    auto& holder = spots.AddComponent<HolderDecor>();
    holder.hintTemplate = scene.CreateTemplate("Spot Hint");
    for (const float x : {-0.2f, 0.2f}) {
      SceneObject& spot = scene.CreateObject("Spot", &spots);
      spot.GetTransform().SetPosition(Vec3(x, 0.0f, 0.0f));
      holder.points.emplace_back(spot.GetTransform());
    }
    step.decor = holder;
    step.decorTemplate = scene.CreateTemplate("Sticker");
    return step;
  }
  ControllerCast& Step() const { return *dynamic_cast<ControllerCast*>(CurrentStep()); }
  void StartAndProcess() {
    Tap(kStartButton);
    FramesUntil(
        [this] { return CurrentStep() && CurrentStep()->State() == ControllerState::inProcess; });
    ASSERT_EQ(CurrentStep()->State(), ControllerState::inProcess);
    Frames(40);  // fades and slides are over
  }
  CanvasGroup& Buttons() const { return *process->buttonGroup; }
  // On the quad, away from the panels' buttons.
  static constexpr Vec2 kOnTheQuad{540, 960};
};

// Which real steps get their buttons at once: all but those that finish by themselves, and a paint
// step in a free mode never does (its progress stays put), whatever its autoFinish says.
TEST(UIPanelProcessRealStepsTest, ButtonsAreHiddenOnlyForStepsThatCanReachFullProgress) {
  struct Case {
    const char* name;
    RealKind kind;
    bool autoFinish;
    bool buttons, draw, free, hold;
  };
  const Case cases[] = {
      {"path, auto finish", RealKind::pathPaint, true, false, false, false, true},
      {"path", RealKind::pathPaint, false, true, true, false, false},
      {"touch paint", RealKind::touchPaint, false, true, false, true, false},
      {"touch paint, auto finish", RealKind::touchPaint, true, true, false, true, false},
      {"drag paint, auto finish", RealKind::dragPaint, true, true, true, false, false},
      {"touch decor, auto finish", RealKind::touchDecor, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealStepRig rig(c.kind, c.autoFinish);
    rig.StartAndProcess();
    EXPECT_EQ(rig.Buttons().alpha, c.buttons ? 1.0f : 0.0f);
    EXPECT_EQ(rig.Buttons().interactable, c.buttons);
    EXPECT_EQ(rig.process->hintDraw->IsEnabled(), c.draw);
    EXPECT_EQ(rig.process->hintFree->IsEnabled(), c.free);
    EXPECT_EQ(rig.process->hintHold->IsEnabled(), c.hold);
    if (c.buttons) {
      // A way on: the finish button ends the step.
      rig.Tap(LevelLoopRig::kFinishButton);
      rig.Frames(2);
      EXPECT_NE(rig.Step().State(), ControllerState::inProcess);
    }
  }
}

TEST(UIPanelProcessRealStepsTest, AHeldPathWithAutoFinishShowsItsButtonsOnlyAtFullProgress) {
  RealStepRig rig(RealKind::pathPaint, true);
  rig.StartAndProcess();
  ControllerCast& step = rig.Step();
  rig.Frame({{PointerAction::Down, 0, RealStepRig::kOnTheQuad}});
  int frames = 0;
  while (step.Progress() < 1.0f && frames++ < 600) {
    EXPECT_EQ(rig.Buttons().alpha, 0.0f) << step.Progress();
    rig.Frame();
  }
  EXPECT_GT(frames, 10);
  ASSERT_EQ(step.State(), ControllerState::inProcess);
  EXPECT_EQ(rig.Buttons().alpha, 1.0f);
  EXPECT_TRUE(rig.Buttons().interactable);
}

// The decor step's progress reaches 1 when its last spot is filled: its buttons come back in that
// very frame, with no fade.
TEST(UIPanelProcessRealStepsTest, ATouchDecorStepGetsItsButtonsInTheFrameOfItsLastPlacement) {
  RealStepRig rig(RealKind::touchDecor, true);
  rig.StartAndProcess();
  const auto& step = dynamic_cast<const ControllerDecorPlacer&>(rig.Step());
  ASSERT_EQ(rig.Buttons().alpha, 0.0f);
  rig.Frame({{PointerAction::Down, 0, RealStepRig::kOnTheQuad}});
  int frames = 0;
  while (step.decor->DecorCount() < 2 && frames++ < 60) {
    EXPECT_EQ(rig.Buttons().alpha, 0.0f) << "placed " << step.decor->DecorCount();
    rig.Frame();
  }
  ASSERT_EQ(step.decor->DecorCount(), 2);
  EXPECT_EQ(step.Progress(), 1.0f);
  EXPECT_EQ(rig.Buttons().alpha, 1.0f);
  EXPECT_TRUE(rig.Buttons().interactable);
}

// The content check warns exactly where the panel has to overrule autoFinish.
TEST(UIPanelProcessRealStepsTest, TheContentCheckWarnsAboutAutoFinishOnAStepThatCannotReachFull) {
  struct Case {
    const char* name;
    RealKind kind;
    bool autoFinish;
    bool warned;
  };
  const Case cases[] = {
      {"path, auto finish", RealKind::pathPaint, true, false},
      {"touch paint", RealKind::touchPaint, false, false},
      {"touch paint, auto finish", RealKind::touchPaint, true, true},
      {"drag paint, auto finish", RealKind::dragPaint, true, true},
      {"touch decor, auto finish", RealKind::touchDecor, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealStepRig rig(c.kind, c.autoFinish);
    ValidationReport report;
    rig.templates[0]->Controllers()->controllers[0]->Validate(report);
    bool warned = false;
    for (const ValidationIssue& issue : report.Issues()) {
      warned =
          warned || (issue.severity == Severity::Warning && issue.where.ends_with(".autoFinish"));
    }
    EXPECT_EQ(warned, c.warned) << report.Text();
  }
}

}  // namespace
}  // namespace dabble::testing
