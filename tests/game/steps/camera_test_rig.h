#pragma once
// A headless scene with the camera pieces of the game: the real camera (camera, virtual-camera
// brain with an authored blend of 0.5 s, CameraBrain), three camera objects A, B and C on
// virtual cameras, a camera system mapping Start, Process and Win to them (Fail left empty),
// a UI manager whose transition covers the view, and a driver that executes one step per
// frame the way the step machine does. Registered defaults are reset before and after.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/rig/virtual_camera.h"
#include "engine/rig/virtual_camera_brain.h"
#include "game/frame/level_master.h"
#include "game/base/camera_brain.h"
#include "game/steps/camera_object.h"
#include "game/steps/camera_system.h"
#include "game/steps/controller_camera.h"
#include "game/base/ui_drag.h"
#include "game/base/ui_manager.h"
#include "game/base/ui_transition.h"
#include "tests/game/base/ui_test_scene.h"
#include "tests/support/game_services.h"
#include "tests/support/step_driver.h"

namespace dabble::test {

class CameraRig : public ::testing::Test {
 protected:
  static constexpr float kBlendTime = 0.5f;

  CameraRig() {
    scene.GetLog().ClearSinks();
    Build();
    // A carries an authored priority above 0, so the view starts there.
    cams[0]->Virtual()->SetPriority(1);
    scene.Tick();
  }

  ~CameraRig() override = default;

  void Build() {
    Scene::CreationBatch batch(scene);
    SceneObject& view = scene.CreateObject("Main Camera");
    camera = &view.AddComponent<Camera>();
    vbrain = &view.AddComponent<VirtualCameraBrain>();
    vbrain->SetDefaultBlendTime(kBlendTime);
    brain = &view.AddComponent<CameraBrain>();
    brain->cam = camera;
    brain->brain = vbrain;

    const Vec3 places[] = {Vec3(0, 0, -10), Vec3(4, 0, -10), Vec3(0, 3, -8)};
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      SceneObject& o = scene.CreateObject(names[i]);
      o.GetTransform().SetPosition(places[i]);
      CameraObject& c = o.AddComponent<CameraObject>();
      c.cam = &o.AddComponent<VirtualCamera>();
      cams[i] = &c;
    }
    SceneObject& systemObject = scene.CreateObject("Cameras");
    system = &systemObject.AddComponent<CameraSystem>();
    system->_startCamera = cams[0];
    system->_processCamera = cams[1];
    system->_winCamera = cams[2];

    BuildUI();
    level = &scene.CreateObject("Level").AddComponent<LevelMaster>();
    driver = &scene.CreateObject("Driver").AddComponent<StepDriver>();
  }

  // A camera step on its own object, bound to the level (Init), not yet appearing.
  ControllerCamera& AddStep(const std::string& name, CameraObject* view, bool teleport = false,
                            float appearDelay = 0) {
    ControllerCamera& step = scene.CreateObject(name).AddComponent<ControllerCamera>();
    step.cam = view;
    step.teleport = teleport;
    step.appearDelay = appearDelay;
    step.Init(*level);
    return step;
  }

  // Makes `step` the one the driver executes and lets it appear.
  void Start(ControllerBase& step) {
    driver->step = &step;
    step.Appear();
  }

  // Ticks until `step` leaves inAppear (at most `limit` frames); the frames it took.
  int FramesUntilProcess(ControllerBase& step, int limit = 600) {
    int frames = 0;
    while (step.State() == ControllerState::inAppear && frames < limit) {
      scene.Tick();
      ++frames;
    }
    return frames;
  }

  Vec3 ViewPosition() const { return brain->GetTransform().Position(); }
  Vec3 Place(int i) const { return cams[i]->GetTransform().Position(); }
  VirtualCamera* Live() const { return vbrain->LiveCamera(); }

  GameServicesReset defaults;  // outlives the scene
  Scene scene;
  Camera* camera = nullptr;
  VirtualCameraBrain* vbrain = nullptr;
  CameraBrain* brain = nullptr;
  std::array<CameraObject*, 3> cams{};
  CameraSystem* system = nullptr;
  UIManager* ui = nullptr;
  UITransition* transition = nullptr;
  LevelMaster* level = nullptr;
  StepDriver* driver = nullptr;

 private:
  void BuildUI() {
    std::array<testing::CountingPanel*, 5> panels{};
    ui = &testing::MakePanelledUI(scene, panels);
    ui->input = &scene.CreateObject("Touch").AddComponent<UIDrag>();

    SceneObject& cover = scene.CreateObject("Transition");
    auto texture = std::make_shared<Texture2D>(4, 4);
    SpriteRenderer& image = cover.AddComponent<SpriteRenderer>();
    image.sprite = Sprite::Create(texture);
    image.SetEnabled(false);
    SpriteMask& mask = scene.CreateObject("Mask", &cover).AddComponent<SpriteMask>();
    mask.sprite = Sprite::Create(texture);
    transition = &cover.AddComponent<UITransition>();
    transition->image = &image;
    transition->mask = &mask;
    ui->transition = transition;
  }
};

}  // namespace dabble::test
