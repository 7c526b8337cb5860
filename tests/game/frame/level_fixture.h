#pragma once
// A headless game scene for the frame tests: a level manager over N level templates, each with
// a character (animator, animation driver) and a step machine of ProgressSteps, an in-memory
// store and a quiet log. Registered defaults are reset before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/store/store.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/base/game_data.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "game/steps/controller_state_machine.h"
#include "tests/game/steps/test_steps.h"
#include "tests/support/game_services.h"

namespace dabble::test {

inline std::shared_ptr<const AnimatorController> CharacterController() {
  auto clip = [](const char* name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = 1.0f;
    c->loop = true;
    return c;
  };
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer base;
  base.name = "Base";
  base.states = {{"Idle", clip("Idle")}, {"Pose", clip("Pose")}};
  AnimatorLayer upper;
  upper.name = "Upper";
  upper.states = {{"Rest", clip("Rest")}, {"Shot", clip("Shot")}};
  controller->layers = {base, upper};
  return controller;
}

class LevelFixture : public ::testing::Test {
 protected:
  struct LevelTemplate {
    LevelMaster* master = nullptr;
    std::vector<ProgressStep*> steps;
  };

  LevelFixture() { scene.GetLog().ClearSinks(); }

  // A level template "Level <index>" with `stepCount` steps that each finish after 1 / rate s.
  LevelTemplate& AddTemplate(int stepCount = 3, float rate = 4.0f) {
    const int index = static_cast<int>(templates.size());
    SceneObject& root = scene.CreateTemplate(std::string("Level ").append(std::to_string(index)));
    LevelTemplate t;
    t.master = &root.AddComponent<LevelMaster>();
    t.master->targetImage = std::make_shared<Sprite>();
    SceneObject& figure = scene.CreateObject("Character", &root);
    Animator& animator = figure.AddComponent<Animator>();
    animator.controller = CharacterController();
    CharacterAnimation& anim = figure.AddComponent<CharacterAnimation>();
    anim.animator = &animator;
    Character& character = figure.AddComponent<Character>();
    character.anim = &anim;
    character.headBone = &figure.GetTransform();
    t.master->character = &character;

    SceneObject& stepsObject = scene.CreateObject("Steps", &root);
    ControllerStateMachine& machine = stepsObject.AddComponent<ControllerStateMachine>();
    t.master->controllers = &machine;
    for (int i = 0; i < stepCount; ++i) {
      SceneObject& o =
          scene.CreateObject(std::string("Step ").append(std::to_string(i)), &stepsObject);
      ProgressStep& step = o.AddComponent<ProgressStep>();
      step.appearDelay = 0.1f;
      step.hideDelay = 0.2f;
      step.rate = rate;
      t.steps.push_back(&step);
      machine.controllers.emplace_back(&step);
    }
    templates.push_back(t);
    return templates.back();
  }

  // The level manager, created the way content creates it, listing every template so far.
  LevelManager& AddManager(const std::string& name = "Levels") {
    Scene::CreationBatch batch(scene);
    LevelManager& m = scene.CreateObject(name).AddComponent<LevelManager>();
    for (const auto& t : templates) m.levels.emplace_back(t.master);
    return m;
  }

  Store& store() { return scene.Service<Store>(); }
  int64_t Stored(std::string_view key) { return store().GetInt(key, -1); }

  // Index in `templates` of the running level (by the template its copy was made from).
  int RunningIndex(LevelManager& m) {
    LevelMaster* level = m.CurrentLevel();
    if (!level) return -1;
    for (size_t i = 0; i < templates.size(); ++i)
      if (level->Owner().Name() == templates[i].master->Owner().Name()) return static_cast<int>(i);
    return -1;
  }

  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const auto& line : const_cast<Scene&>(scene).GetLog().Lines()) out.push_back(line.text);
    return out;
  }

  GameServicesReset defaults;  // outlives the scene: reset again after it is gone
  Scene scene;
  std::vector<LevelTemplate> templates;
};

}  // namespace dabble::test
