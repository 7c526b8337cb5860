#include "game/ui/ui_button_switch_panel.h"

#include <gtest/gtest.h>

#include "game/base/ui_transition.h"
#include "tests/game/ui/widget_rig.h"

namespace dabble {
namespace {

using testing::WidgetRig;

constexpr Vec2 kOn{540, 960};

// Three levels, a camera system, and a switch button to Process and the Win camera.
struct SwitchScene {
  SwitchScene() {
    levels = &rig.AddLevels(3);
    cameras = &rig.AddCameraSystem();
    button = &rig.AddButton<UIButtonSwitchPanel>("Switch");
    button->state = UIState::Process;
    button->cam = CameraState::Win;
    button->OnClickAction.Add([this] { ++clickActions; });
    levels->OnLevelLoaded.Add([this](LevelMaster*) { ++loads; });
    rig.scene.Tick();  // the stored level loads
    loads = 0;
  }

  bool Switched() const {
    return rig.ui->CurentState() == UIState::Process && cameras->CurentState() == CameraState::Win;
  }

  WidgetRig rig;
  LevelManager* levels = nullptr;
  CameraSystem* cameras = nullptr;
  UIButtonSwitchPanel* button = nullptr;
  int clickActions = 0;
  int loads = 0;
};

class UIButtonSwitchPanelTest : public ::testing::Test, public SwitchScene {};

TEST_F(UIButtonSwitchPanelTest, NextClickedTwiceWithinTheTransitionsFirstHalfAdvancesOnce) {
  button->level = LevelManagerAction::Next;
  rig.Tap(kOn);                // the click comes with the release
  EXPECT_EQ(clickActions, 1);  // at once: sound and bounce start with the press
  EXPECT_TRUE(button->InTransition());
  EXPECT_TRUE(rig.transition->IsRunning());
  rig.Tap(kOn);  // 0.1 s later: ignored entirely
  EXPECT_EQ(clickActions, 1);
  rig.scene.Tick(5);  // 0.35 s after the click: still behind the closing transition
  EXPECT_EQ(loads, 0);
  EXPECT_FALSE(Switched());

  rig.scene.Tick(4);  // 0.55 s: the view was covered and the switch ran
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(rig.RunningLevel(), 1);
  EXPECT_EQ(levels->CurrentLevelCount(), 1);
  EXPECT_TRUE(Switched());
  EXPECT_FALSE(button->InTransition());

  rig.scene.Tick(12);  // the view is open again
  EXPECT_FALSE(rig.transition->IsRunning());
  rig.Tap(kOn);
  rig.scene.Tick(12);
  EXPECT_EQ(clickActions, 2);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(rig.RunningLevel(), 2);
}

TEST(UIButtonSwitchPanelActionTest, EachLevelActionThenTheUIAndCameraStates) {
  struct Case {
    LevelManagerAction action;
    bool covered;  // happens behind the transition
    int loads;
    int running;
    int completed;
    bool restart;
  };
  const Case cases[] = {
      {LevelManagerAction::None, false, 0, 0, 0, false},
      {LevelManagerAction::Start, false, 1, 0, 0, false},
      {LevelManagerAction::Restart, true, 1, 0, 0, true},
      {LevelManagerAction::Next, true, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    SwitchScene fresh;
    fresh.button->level = c.action;
    fresh.rig.Frame({testing::Down(kOn)});
    fresh.rig.Frame({testing::Up(kOn)});
    EXPECT_EQ(fresh.clickActions, 1);
    // None and Start are done within the click, with no transition.
    EXPECT_EQ(fresh.button->InTransition(), c.covered);
    EXPECT_EQ(fresh.rig.transition->IsRunning(), c.covered);
    EXPECT_EQ(fresh.Switched(), !c.covered);
    EXPECT_EQ(fresh.loads, c.covered ? 0 : c.loads);

    fresh.rig.scene.Tick(10);
    EXPECT_TRUE(fresh.Switched());
    EXPECT_FALSE(fresh.button->InTransition());
    EXPECT_EQ(fresh.loads, c.loads);
    EXPECT_EQ(fresh.rig.RunningLevel(), c.running);
    EXPECT_EQ(fresh.levels->CurrentLevelCount(), c.completed);
    EXPECT_EQ(fresh.levels->IsRestart(), c.restart);
  }
}

TEST_F(UIButtonSwitchPanelTest, WithoutACameraSystemOnlyTheUIStateSwitches) {
  rig.scene.DestroyNow(&cameras->Owner());
  button->level = LevelManagerAction::None;
  rig.Tap(kOn);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Process);
  EXPECT_FALSE(button->InTransition());
}

TEST_F(UIButtonSwitchPanelTest, AButtonDestroyedBeforeTheCoveredMomentSwitchesNothing) {
  button->level = LevelManagerAction::Next;
  rig.Tap(kOn);
  rig.scene.DestroyNow(&button->Owner());
  rig.scene.Tick(12);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
}

}  // namespace
}  // namespace dabble
