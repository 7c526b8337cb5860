// The end of a level in one run, with the UI manager present: the step machine finishes its last
// step and raises its outcome, the level hands over to the UI, the transition covers the view,
// and at the covered moment the UI state and the camera state both become Win, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/camera_system.h"
#include "game/steps/controller_state_machine.h"
#include "tests/game/base/ui_rig.h"
#include "tests/game/frame/level_fixture.h"
#include "tests/game/steps/test_steps.h"

namespace dabble {
namespace {

class LevelEndChainTest : public ::testing::Test {
 protected:
  LevelEndChainTest() {
    CameraSystem::ResetDefault();
    cameras = &scene.CreateObject("Cameras").AddComponent<CameraSystem>();
    SceneObject& root = scene.CreateTemplate("Level 0");
    LevelMaster& master = root.AddComponent<LevelMaster>();
    master.targetImage = std::make_shared<Sprite>();
    SceneObject& figure = scene.CreateObject("Character", &root);
    Animator& animator = figure.AddComponent<Animator>();
    animator.controller = test::CharacterController();
    CharacterAnimation& anim = figure.AddComponent<CharacterAnimation>();
    anim.animator = &animator;
    Character& character = figure.AddComponent<Character>();
    character.anim = &anim;
    master.character = &character;
    SceneObject& steps = scene.CreateObject("Steps", &root);
    ControllerStateMachine& machine = steps.AddComponent<ControllerStateMachine>();
    master.controllers = &machine;
    for (int i = 0; i < 2; ++i) {
      SceneObject& o = scene.CreateObject(std::string("Step ").append(std::to_string(i)), &steps);
      test::ProgressStep& step = o.AddComponent<test::ProgressStep>();
      step.hideDelay = 0.1f;
      step.rate = 5;
      machine.controllers.emplace_back(&step);
    }
    Scene::CreationBatch batch(scene);
    manager = &scene.CreateObject("Levels").AddComponent<LevelManager>();
    manager->levels.emplace_back(&master);
  }
  ~LevelEndChainTest() override { CameraSystem::ResetDefault(); }

  GameServicesReset defaults;
  testing::UIRig rig;
  Scene& scene = rig.scene;
  UIManager& ui = *rig.ui;
  CameraSystem* cameras = nullptr;
  LevelManager* manager = nullptr;
};

TEST_F(LevelEndChainTest, LastStepEndsInTheWinStateOfUIAndCamera) {
  scene.Tick();  // loads the level; the start panel shows
  LevelMaster* level = manager->CurrentLevel();
  ASSERT_NE(level, nullptr);
  ControllerStateMachine& machine = *level->Controllers();
  std::vector<std::string> journal;
  machine.OnWin.Add(level, [&] {
    journal.push_back(ui.CurentState() == UIState::Process ? "OnWin in Process" : "OnWin");
  });
  machine.OnFail.Add(level, [&] { journal.emplace_back("OnFail"); });

  ui.SetCurentState(UIState::Process);  // as the start button does
  manager->StartLevel();
  scene.Tick(20);
  rig.changes.clear();
  int frames = 0;
  for (; frames < 600 && ui.CurentState() != UIState::Win; ++frames) scene.Tick();
  ASSERT_EQ(ui.CurentState(), UIState::Win);
  EXPECT_EQ(journal, std::vector<std::string>{"OnWin in Process"});
  EXPECT_EQ(level->State(), LevelState::win);
  EXPECT_EQ(cameras->CurentState(), CameraState::Win);
  EXPECT_EQ(level->Character()->Animation()->animator->CurrentState(1), "Shot");
  EXPECT_TRUE(rig.Shown(UIState::Win));
  EXPECT_FALSE(machine.IsEnabled());

  // The transition uncovers the view; nothing changes state again.
  scene.Tick(120);
  EXPECT_EQ(rig.MaskScale(), 1.0f);
  using Change = std::pair<UIState, UIState>;
  EXPECT_EQ(rig.changes, (std::vector<Change>{{UIState::Process, UIState::Win}}));
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(ui.CurentState(), UIState::Win);
  EXPECT_EQ(cameras->CurentState(), CameraState::Win);
}

}  // namespace
}  // namespace dabble
