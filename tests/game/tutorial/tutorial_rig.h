#pragma once
// The tutorial tests' game: the frame tests' level manager over level templates, a UI manager
// with its five panels and touch surface, tuning data, and a tutorial master with a hand cursor
// whose steps tap a UI button. World positions of UI objects stand for screen pixels. Each level's
// steps are ProgressSteps (they finish by themselves, like a camera step) and, for a drawing level,
// a cast step that stays in process until the test ends it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/casting/controller_cast.h"
#include "game/tutorial/ui_tutorial_cursor.h"
#include "game/tutorial/ui_tutorial_master.h"
#include "game/tutorial/ui_tutorial_sub_press.h"
#include "game/tutorial/ui_tutorial_sub_test.h"
#include "tests/game/base/ui_test_scene.h"
#include "tests/game/frame/level_fixture.h"

namespace dabble::test {

// A drawing step that stays in process: no camera, no path, rays that hit nothing.
class IdleCast final : public ControllerCast {
 protected:
  void OnRayHit(const Ray&, const RayHit&) override {}
  void OnRayMiss(const Ray&, const RayHit&) override {}
};

class TutorialRig : public LevelFixture {
 protected:
  static constexpr Vec2 kButton{300.0f, 500.0f};  // screen pixels of the demonstrated button

  TutorialRig() {
    UIManager::ResetDefault();
    CameraBrain::ResetDefault();
    data = std::make_shared<GameData>();
    data->Init();
  }
  ~TutorialRig() override {
    UIManager::ResetDefault();
    CameraBrain::ResetDefault();
  }

  // A level of one self-finishing step, then (with `drawing`) a cast step.
  LevelTemplate& AddLevel(bool drawing) {
    LevelTemplate& t = AddTemplate(1, 4.0f);
    if (drawing) {
      SceneObject& stepsObject = t.master->controllers->Owner();
      IdleCast& cast = scene.CreateObject("Cast", &stepsObject).AddComponent<IdleCast>();
      t.master->controllers->controllers.emplace_back(&cast);
    }
    return t;
  }

  // The UI (panels, touch surface, a button) and the tutorial with one step of each kind in
  // Steps, in order, created the way content does.
  template <class... Steps>
  void AddTutorial(int targetLevel = 0) {
    Scene::CreationBatch batch(scene);
    ui = &testing::MakePanelledUI(scene, panels);
    ui->input = touch = &scene.CreateObject("touch").AddComponent<UIDrag>();

    button = &scene.CreateObject("Button").AddComponent<RectTransform>();
    PlaceButton(kButton);

    SceneObject& tutorialObject = scene.CreateObject("Tutorial");
    master = &tutorialObject.AddComponent<UITutorialMaster>();
    master->targetLevel = targetLevel;
    SceneObject& hand = scene.CreateObject("Hand", &tutorialObject);
    hand.AddComponent<RectTransform>();
    hand.GetTransform().SetLocalScale(Vec3(2.0f));
    hand.AddComponent<CanvasGroup>();
    cursor = &hand.AddComponent<UITutorialCursor>();
    master->cursor = cursor;
    (AddStep<Steps>(tutorialObject), ...);
  }

  template <class Step>
  void AddStep(SceneObject& tutorialObject) {
    SceneObject& o = scene.CreateObject("Step " + std::to_string(steps.size()), &tutorialObject);
    UITutorialSubTest& step = o.AddComponent<Step>();
    step.tapTarget = &button->GetTransform();
    steps.push_back(&step);
    master->tutorials.emplace_back(&step);
  }

  // Places the button at screen position `at`.
  void PlaceButton(Vec2 at) { button->GetTransform().SetPosition(Vec3(at, 0.0f)); }

  void Press() {
    PointerEventData e;
    e.position = e.pressPosition = kButton;
    touch->OnPointerDown(e);
    touch->OnPointerUp(e);
  }

  float Alpha() const { return cursor->CursorImage()->alpha; }
  Vec3 HandAt() const { return cursor->Transform().Position(); }
  bool Passed(int level) {
    return store().GetInt("TutorialPassed" + std::to_string(level), 0) == 1;
  }

  std::shared_ptr<GameData> data;
  std::array<testing::CountingPanel*, 5> panels{};
  UIManager* ui = nullptr;
  UIDrag* touch = nullptr;
  RectTransform* button = nullptr;
  UITutorialMaster* master = nullptr;
  UITutorialCursor* cursor = nullptr;
  std::vector<UITutorialSubTest*> steps;
};

}  // namespace dabble::test
