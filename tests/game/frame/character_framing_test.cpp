// The framing places a view where the whole character fills the room the panels leave, every
// frame; a frame whose inputs did not change leaves the view where it is. What it leaves must be
// what placing it again would set: put back after something else moved the view, and following
// a change of the room or of the view's turn, back to the same bits when they are undone.
#include "game/frame/character_framing.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/rig/virtual_camera.h"
#include "engine/rig/virtual_camera_brain.h"
#include "game/base/camera_brain.h"
#include "tests/game/frame/level_fixture.h"
#include "tests/support/test_meshes.h"

namespace dabble::test {
namespace {

class CharacterFramingTest : public LevelFixture {
 protected:
  CharacterFramingTest() {
    scene.GetScreen() = {540, 960};
    LevelTemplate& level = AddTemplate(1);
    SceneObject& figure = level.master->character->Owner();
    figure.AddComponent<MeshRenderer>().mesh = MakeUvSphere(12, 6, 0.8f);
    {
      Scene::CreationBatch batch(scene);
      SceneObject& eye = scene.CreateObject("Main Camera");
      Camera& camera = eye.AddComponent<Camera>();
      VirtualCameraBrain& virtualBrain = eye.AddComponent<VirtualCameraBrain>();
      CameraBrain& brain = eye.AddComponent<CameraBrain>();
      brain.cam = &camera;
      brain.brain = &virtualBrain;
    }
    SceneObject& viewObject = scene.CreateObject("View");
    viewObject.GetTransform().SetRotation(Euler({15, -20, 0}));
    view = &viewObject.AddComponent<VirtualCamera>();
    SceneObject& tray = scene.CreateObject("Tray");
    panel = &tray.AddComponent<RectTransform>();
    panel->SetSizeDelta({540, 200});
    framing = &scene.CreateObject("Framing").AddComponent<CharacterFraming>();
    framing->view = view;
    framing->below = {panel};
    AddManager();
    scene.Tick();  // the level loads
    scene.Tick();
  }

  Vec3 Placed() {
    scene.Tick();
    return view->GetTransform().Position();
  }

  VirtualCamera* view = nullptr;
  RectTransform* panel = nullptr;
  CharacterFraming* framing = nullptr;
};

TEST_F(CharacterFramingTest, AViewLeftInPlaceIsWherePlacingItAgainWouldSetIt) {
  const Vec3 first = Placed();
  EXPECT_EQ(Placed(), first);

  view->GetTransform().SetPosition(first + Vec3(3, 1, -2));  // something else moved it
  EXPECT_EQ(Placed(), first);

  panel->SetSizeDelta({540, 420});  // the tray grows: the character moves up out of its way
  const Vec3 higher = Placed();
  EXPECT_NE(higher, first);
  EXPECT_EQ(Placed(), higher);
  panel->SetSizeDelta({540, 200});
  EXPECT_EQ(Placed(), first);

  view->GetTransform().SetRotation(Euler({15, 25, 0}));  // the view turns
  EXPECT_NE(Placed(), first);
  view->GetTransform().SetRotation(Euler({15, -20, 0}));
  EXPECT_EQ(Placed(), first);

  scene.GetScreen() = {960, 540};  // a landscape screen
  EXPECT_NE(Placed(), first);
}

}  // namespace
}  // namespace dabble::test
