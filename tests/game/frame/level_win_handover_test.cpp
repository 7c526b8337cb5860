// The end of a level hands over to the win screen through the UI: the current panel fades out,
// and at the transition's covered moment the character plays its shot, the UI state becomes Win
// and the camera state Win.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/frame/level_master.h"
#include "game/steps/camera_system.h"
#include "tests/game/frame/level_fixture.h"
#include "tests/game/base/ui_rig.h"

namespace dabble {
namespace {

using testing::UIRig;

// The level here is an ordinary object with no manager or step machine, so the tests call GameWin
// directly and see only the handover.
class LevelWinHandoverTest : public ::testing::Test {
 protected:
  LevelWinHandoverTest() {
    // Reset before and after each test so that no camera registration carries over.
    CameraSystem::ResetDefault();
    cameras = &scene.CreateObject("Cameras").AddComponent<CameraSystem>();
    SceneObject& root = scene.CreateObject("Level");
    level = &root.AddComponent<LevelMaster>();
    SceneObject& figure = scene.CreateObject("Character", &root);
    animator = &figure.AddComponent<Animator>();
    animator->controller = test::CharacterController();
    anim = &figure.AddComponent<CharacterAnimation>();
    anim->animator = animator;
    Character& character = figure.AddComponent<Character>();
    character.anim = anim;
    level->character = &character;
  }
  ~LevelWinHandoverTest() override { CameraSystem::ResetDefault(); }

  // Must stay first: the two references below are initialised from it.
  UIRig rig;
  Scene& scene = rig.scene;
  UIManager& ui = *rig.ui;
  CameraSystem* cameras = nullptr;
  LevelMaster* level = nullptr;
  Animator* animator = nullptr;
  CharacterAnimation* anim = nullptr;
};

TEST_F(LevelWinHandoverTest, CurrentPanelFadesOutAndTheWinScreenComesAtTheCoveredMoment) {
  scene.Tick();
  ui.SetCurentState(UIState::Process);
  anim->PlayPose();
  scene.Tick(20);
  // Drops the changes made while setting up, so that only those of the handover are compared.
  rig.changes.clear();

  level->GameWin();
  EXPECT_EQ(level->State(), LevelState::win);
  UIPanel& process = rig.Panel(UIState::Process);
  // The level is in win at once, but its panel is only disabled so far and remains visible while
  // it fades.
  EXPECT_FALSE(process.IsEnabled());  // fading out
  EXPECT_TRUE(process.IsShown());

  // Stops one tick short of the covered moment: after 29 ticks UI, shot and camera are unchanged,
  // and the 30th switches all three together.
  scene.Tick(29);
  EXPECT_EQ(ui.CurentState(), UIState::Process);
  EXPECT_NE(animator->CurrentState(1), "Shot");
  EXPECT_EQ(cameras->CurentState(), CameraState::Start);

  scene.Tick();
  EXPECT_EQ(rig.MaskScale(), 0.0f);
  EXPECT_EQ(ui.CurentState(), UIState::Win);
  using Change = std::pair<UIState, UIState>;
  EXPECT_EQ(rig.changes, (std::vector<Change>{{UIState::Process, UIState::Win}}));
  EXPECT_TRUE(rig.Shown(UIState::Win));
  EXPECT_FALSE(process.IsShown());
  EXPECT_EQ(animator->CurrentState(1), "Shot");
  EXPECT_EQ(cameras->CurentState(), CameraState::Win);

  // Enough ticks to uncover the view again; the change count shows that Win was not entered twice.
  scene.Tick(31);
  EXPECT_EQ(rig.MaskScale(), 1.0f);
  EXPECT_EQ(rig.changes.size(), 1u);
}

}  // namespace
}  // namespace dabble
