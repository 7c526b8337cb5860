// One level played by touch in the game's UI scene, through the real pointer routing: the start
// button, a camera step ended with the finish button, a selector step ended by a brush button,
// a path-mode paint step painted with a held finger, the win panel after the transition, and the
// next button on to the next level.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas_group.h"
#include "game/base/ui_transition.h"
#include "tests/game/ui/level_loop_rig.h"

namespace dabble::testing {
namespace {

struct LoopRig : LevelLoopRig {
  LoopRig() {
    std::vector<LevelBuilder> builders;
    for (int i = 0; i < 2; ++i) {
      builders.push_back([this](SceneObject& root, LevelMaster& level) {
        LevelParts parts = AddCharacterAndMachine(root, level);
        CameraObject& near = AddCameraObject(root, "Near Camera", {0, 0, -4});

        AddLookStep(parts, near);
        AddChooseStep(parts, near, {Rgba32{200, 20, 20, 255}, Rgba32{20, 20, 200, 255}});

        ControllerPaint& paint = AddPathPaint(parts, "Paint", near);
        paint.localHideToolPos = {2.0f, -3.0f, 2.0f};
        AddUIHook(paint, OnActionEnum::OnAppear, UIState::Process);
      });
    }
    Build(builders);
    ui->OnStateChanged.Add([this](UIState, UIState to) { states.push_back({to, Now()}); });
  }
  int Index() const { return Level()->Controllers()->CurrentIndex(); }
  bool Processing() const {
    return CurrentStep() && CurrentStep()->State() == ControllerState::inProcess;
  }

  struct StateAt {
    UIState state;
    float at;
  };
  std::vector<StateAt> states;
};

TEST(LevelLoopTest, ALevelIsPlayedByTouchFromTheStartPanelToTheNextLevel) {
  LoopRig rig;
  rig.Frames(40);
  ASSERT_EQ(rig.RunningTemplate(), 0);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  EXPECT_TRUE(rig.start->IsShown());
  LevelMaster& level = *rig.Level();
  PaintCanvas& canvas = *level.Character()->PaintCanvas();
  float wonAt = -1;
  level.Controllers()->OnWin.Add([&] { wonAt = rig.Now(); });

  // Start: the start panel fades out, the camera step switches to Process.
  rig.Tap(LevelLoopRig::kStartButton);
  EXPECT_EQ(rig.Index(), 0);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Process);
  EXPECT_TRUE(rig.process->IsShown());
  rig.FramesUntil([&] { return rig.Processing(); });
  ASSERT_TRUE(rig.Processing());
  rig.Frames(20);
  EXPECT_FALSE(rig.start->IsShown());
  // Not a drawing step: the buttons stay as authored, and the finish button ends it.
  EXPECT_EQ(rig.process->buttonGroup->alpha, 1.0f);
  rig.Tap(LevelLoopRig::kFinishButton);
  EXPECT_EQ(rig.CurrentStep()->State(), ControllerState::inHide);

  // The selector: Select shows its two brushes; the second one is tapped.
  rig.FramesUntil([&] { return rig.Index() == 1; });
  ASSERT_EQ(rig.Index(), 1);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Select);
  EXPECT_TRUE(rig.select->IsShown());
  ASSERT_EQ(rig.brushList->Elements().size(), 2u);
  auto& selector = *dynamic_cast<ControllerSelector*>(rig.CurrentStep());
  const int appear = rig.FramesUntil([&] { return rig.Processing(); });
  EXPECT_GT(appear, 3);  // the display tool glides in first
  rig.Frames(20);
  EXPECT_FALSE(rig.process->IsShown());
  rig.Tap(LevelLoopRig::CentreOf(*rig.brushList->Elements()[1]));
  EXPECT_EQ(canvas.color, selector.Paints()[1]->Color());

  // The paint step: Process again, a self-finishing path step (hold hint, no buttons yet).
  rig.FramesUntil([&] { return rig.Index() == 2; });
  ASSERT_EQ(rig.Index(), 2);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Process);
  auto& paint = *dynamic_cast<ControllerPaint*>(rig.CurrentStep());
  rig.FramesUntil([&] { return rig.Processing(); });
  ASSERT_TRUE(rig.Processing());
  rig.Frames(20);
  EXPECT_TRUE(rig.process->hintHold->IsEnabled());
  EXPECT_EQ(rig.process->buttonGroup->alpha, 0.0f);
  EXPECT_FALSE(rig.select->IsShown());

  // The finger is held on the surface; the first press puts the hint away.
  rig.Frame({{PointerAction::Down, 0, LevelLoopRig::kFinger}});
  EXPECT_FALSE(rig.process->hintHold->IsEnabled());
  const int held = rig.FramesUntil([&] { return paint.follower->Percent() > 0.9f; }, 600);
  EXPECT_GT(held, 10);
  rig.Frame({{PointerAction::Up, 0, LevelLoopRig::kFinger}});
  int painted = 0;
  for (const Rgba32& p : canvas.Pixels().Pixels()) painted += p == selector.Paints()[1]->Color();
  EXPECT_GT(painted, 50);

  // Released near the end, the step completes by itself; the level is won and, behind the
  // transition, the win panel shows half a second later.
  rig.FramesUntil([&] { return rig.ui->CurentState() == UIState::Win; });
  ASSERT_EQ(rig.ui->CurentState(), UIState::Win);
  ASSERT_GE(wonAt, 0.0f);
  EXPECT_NEAR(rig.states.back().at - wonAt, UITransition::kHalfDuration, kLoopFrame + 1e-4f);
  EXPECT_TRUE(rig.win->IsShown());
  EXPECT_FALSE(rig.process->IsShown() && rig.process->IsEnabled());
  EXPECT_EQ(rig.cameras->CurentState(), CameraState::Win);
  EXPECT_TRUE(rig.winCameraLens->IsEnabled());
  const float winShown = rig.Now();
  rig.FramesUntil([&] { return rig.bar->targetProgress > 0.0f; });
  EXPECT_NEAR(rig.Now() - winShown, UIPanelWin::kBarDelay, kLoopFrame + 1e-4f);
  EXPECT_EQ(rig.bar->targetProgress, level.TargetPercent());

  // Next: the win panel fades out and the next level loads behind the transition.
  rig.FramesUntil([&] { return !rig.transition->IsRunning(); });
  rig.Tap(LevelLoopRig::kNextButton);
  EXPECT_FALSE(rig.win->IsEnabled());
  const float nextAt = rig.Now();
  rig.FramesUntil([&] { return rig.RunningTemplate() == 1; });
  ASSERT_EQ(rig.RunningTemplate(), 1);
  EXPECT_NEAR(rig.Now() - nextAt, UITransition::kHalfDuration, 2 * kLoopFrame + 1e-4f);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  rig.Frames(40);
  EXPECT_TRUE(rig.start->IsShown());
  EXPECT_FALSE(rig.win->IsShown());
  EXPECT_EQ(rig.start->target->target->GetSprite(), rig.Level()->TargetImage());
  EXPECT_EQ(rig.levels->CurrentLevelCount(), 1);

  // The new level plays from its start button too.
  rig.Tap(LevelLoopRig::kStartButton);
  EXPECT_EQ(rig.Index(), 0);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Process);
}

}  // namespace
}  // namespace dabble::testing
