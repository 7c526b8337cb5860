/*
 * Raises a step's events by hand and checks that the hook beside it sets its chosen UI state on
 * the chosen event and not on the other one tried.
 */
#include <gtest/gtest.h>

#include "game/steps/controller_base.h"
#include "game/steps/controller_on_action_ui_change.h"
#include "tests/game/base/ui_rig.h"

namespace dabble {
namespace {

class Step final : public ControllerBase {
 public:
  void Init(LevelMaster&) override {}
};

TEST(StepUIHookTest, StepEventSetsTheUIState) {
  testing::UIRig rig;
  rig.scene.Tick();
  SceneObject& o = rig.scene.CreateObject("Step");
  // Inactive while the hook's fields are filled in, so the activation below happens with step,
  // event and target state already set.
  o.SetActive(false);
  Step& step = o.AddComponent<Step>();
  ControllerOnActionUIChange& hook = o.AddComponent<ControllerOnActionUIChange>();
  hook.controller = &step;
  hook.action = OnActionEnum::OnAppearHandleEnd;
  hook.toState = UIState::Process;
  o.SetActive(true);
  step.OnAppear.Raise();  // another event: nothing
  EXPECT_EQ(rig.ui->CurentState(), UIState::Start);
  step.OnAppearHandleEnd.Raise();
  EXPECT_EQ(rig.ui->CurentState(), UIState::Process);
  ASSERT_EQ(rig.changes.size(), 1u);
  EXPECT_EQ(rig.changes[0].second, UIState::Process);
}

}  // namespace
}  // namespace dabble
