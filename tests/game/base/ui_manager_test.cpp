/*
 * Drives a UI manager over five counting panels and checks how writes to its state turn into
 * events, panel calls and fades. The first tick settles which panels show and which state is
 * current, so tests of later changes tick once before they write a state. A write raises the
 * change event first, then hides the old panel and shows the new one, with fades that advance only
 * as the scene ticks. Checks made right after a write therefore see the start of a fade, and those
 * after a full fade length see its end.
 */
#include "game/base/ui_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/platform/run_report.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_transition.h"
#include "tests/game/base/ui_rig.h"

namespace dabble {
namespace {

using testing::CountingPanel;
using testing::UIRig;

constexpr int kPanelFadeFrames = 15;  // 0.25 s

class UIManagerTest : public ::testing::Test {
 protected:
  CountingPanel& Panel(UIState s) { return rig.Panel(s); }
  bool Shown(UIState s) { return rig.Shown(s); }

  // Must stay declared before the three references below: members initialize in declaration order,
  // and each reference binds to something inside the rig.
  UIRig rig;
  Scene& scene = rig.scene;
  UIManager& ui = *rig.ui;
  std::vector<std::pair<UIState, UIState>>& changes = rig.changes;
};

TEST_F(UIManagerTest, RegistersAsDefaultAndASecondManagerRemovesItself) {
  EXPECT_EQ(UIManager::Default(), &ui);
  SceneObject& other = scene.CreateObject("other ui");
  other.AddComponent<UIManager>();
  EXPECT_EQ(UIManager::Default(), &ui);
  EXPECT_EQ(other.GetComponent<UIManager>(), nullptr);
}

// Builds a rig per case instead of using the fixture, whose rig authors only the start panel as
// shown.
TEST(UIManagerStart, FirstFrameGivesEachPanelItsAuthoredVisibility) {
  struct Case {
    std::vector<UIState> shown;
    UIState state;
  };
  const Case cases[] = {
      {{UIState::Start}, UIState::Start},
      {{}, UIState::Start},
      // Both are shown; the state is the later one in the order start .. fail.
      {{UIState::Win, UIState::Select}, UIState::Win},
      {{UIState::Fail, UIState::Process}, UIState::Fail},
  };
  for (const Case& c : cases) {
    UIRig rig(c.shown);
    EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
    rig.scene.Tick();
    EXPECT_EQ(rig.ui->CurentState(), c.state);
    // Taking over an authored state is silent: in the third case the state goes from Start to Win
    // without an event.
    EXPECT_TRUE(rig.changes.empty());
    for (int i = 0; i < 5; ++i) {
      const UIState s = static_cast<UIState>(i);
      bool expected = false;
      for (UIState v : c.shown) expected = expected || v == s;
      EXPECT_EQ(rig.Shown(s), expected) << UIStateName(s);
      // Without a fade, through the panels' own overrides.
      EXPECT_EQ(rig.Panel(s).group->alpha, expected ? 1.0f : 0.0f) << UIStateName(s);
      // One call in total, so no panel is hidden and then shown again, or the reverse, during
      // start-up.
      EXPECT_EQ(rig.Panel(s).showCalls + rig.Panel(s).hideCalls, 1) << UIStateName(s);
    }
  }
}

TEST_F(UIManagerTest, WritingANewStateFadesTheOldPanelOutAndTheNewOneIn) {
  scene.Tick();
  // These checks run only if the event is raised; the size check on the recorded changes below
  // proves that it was.
  ui.OnStateChanged.Add([&](UIState, UIState) {
    // Raised before the panels change.
    EXPECT_TRUE(Panel(UIState::Start).IsEnabled());
    EXPECT_FALSE(Shown(UIState::Process));
    EXPECT_EQ(ui.CurentState(), UIState::Start);
  });
  ui.SetCurentState(UIState::Process);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(UIState::Start, UIState::Process));
  EXPECT_EQ(ui.CurentState(), UIState::Process);
  EXPECT_EQ(ui.Current(), &Panel(UIState::Process));
  EXPECT_FALSE(Panel(UIState::Start).IsEnabled());
  EXPECT_TRUE(Shown(UIState::Start));  // still fading out
  EXPECT_EQ(Panel(UIState::Process).group->alpha, 0.0f);
  scene.Tick(kPanelFadeFrames);
  EXPECT_FALSE(Shown(UIState::Start));
  EXPECT_EQ(Panel(UIState::Process).group->alpha, 1.0f);
}

TEST_F(UIManagerTest, APanelAlreadyFadingOutGoesAtOnceWhenTheNextOneComesIn) {
  scene.Tick();
  // A button hides its own panel first; the state moves on a few frames into that fade.
  Panel(UIState::Start).Hide(true);
  // 3 of the 15 fade frames, so the canvas is still on when the state moves.
  scene.Tick(3);
  ASSERT_TRUE(Shown(UIState::Start));
  ui.SetCurentState(UIState::Select);
  EXPECT_FALSE(Shown(UIState::Start));  // not faded again from full over the tray
  EXPECT_EQ(Panel(UIState::Start).group->alpha, 0.0f);
  EXPECT_TRUE(Shown(UIState::Select));

  // The panel being left while fully shown keeps its fade.
  scene.Tick(kPanelFadeFrames);
  ui.SetCurentState(UIState::Process);
  EXPECT_TRUE(Shown(UIState::Select));
  EXPECT_FALSE(Panel(UIState::Select).IsEnabled());
  // No tick has run since the write, so the fade-out stands at its opaque start.
  EXPECT_EQ(Panel(UIState::Select).group->alpha, 1.0f);
}

TEST_F(UIManagerTest, WritingTheCurrentStateRaisesTheEventAndFadesNothing) {
  scene.Tick();
  CountingPanel& start = Panel(UIState::Start);
  // Read after the first tick because start-up already called Show once; the write below takes the
  // count from 1 to 2.
  const int showsBefore = start.showCalls;
  ui.SetCurentState(UIState::Start);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(UIState::Start, UIState::Start));
  EXPECT_EQ(start.hideCalls, 0);
  EXPECT_EQ(start.showCalls, showsBefore + 1);  // the override runs; the base ignores it
  EXPECT_TRUE(start.IsEnabled());
  EXPECT_EQ(start.group->alpha, 1.0f);
  // Waits a whole fade length, as a fade begun by mistake would show only once frames pass.
  scene.Tick(kPanelFadeFrames);
  EXPECT_EQ(start.group->alpha, 1.0f);
}

TEST(UIManagerReport, ShowsTheStateAndTheShownPanels) {
  UIRig rig({UIState::Start, UIState::Win});
  Scene& scene = rig.scene;
  scene.Tick();
  // Start-up left Win as the state, so only Win is hidden here; Start was not the current panel
  // and stays shown.
  rig.ui->SetCurentState(UIState::Select);  // hides Win, which is still fading out
  const std::string json = scene.Service<RunReport>().ToJson();
  // The panels are listed in state order, not in the order they came up, and one counts as shown
  // until its fade-out ends.
  EXPECT_NE(json.find("\"ui\": {\"state\":\"Select\",\"shown\":[\"Start\",\"Select\",\"Win\"]}"),
            std::string::npos)
      << json;
  scene.Tick(kPanelFadeFrames);
  EXPECT_NE(scene.Service<RunReport>().ToJson().find(
                "{\"state\":\"Select\",\"shown\":[\"Start\",\"Select\"]}"),
            std::string::npos);
}

}  // namespace
}  // namespace dabble
