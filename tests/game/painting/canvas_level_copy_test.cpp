// Copies of a level template each paint a canvas of their own: painting one copy never reaches
// the template's authored texture, so the next copy, a replay and a restore start from the
// authored pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/painting/paint_canvas.h"
#include "tests/game/frame/level_fixture.h"
#include "tests/game/painting/canvas_test_support.h"
#include "tests/game/painting/paint_scene_fixture.h"

namespace dabble::test {
namespace {

constexpr int kSize = 16;
const Rgba32 kAuthored{10, 20, 30, 255};
const Rgba32 kPaint{250, 0, 0, 255};

class CanvasLevelCopyTest : public LevelFixture {
 protected:
  // A template whose character carries a canvas over an authored texture.
  LevelTemplate& AddPaintedTemplate() {
    LevelTemplate& t = AddTemplate(1);
    SceneObject& figure = t.master->character->Owner();
    auto& renderer = figure.AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(Shader::Character, "Body");
    material->SetTexture("_MainTex", authored);
    renderer.sharedMaterials = {material};
    auto& collider = figure.AddComponent<MeshCollider>();
    auto& canvas = figure.AddComponent<PaintCanvas>();
    canvas.targetRenderer = renderer;
    canvas.targetCollider = collider;
    canvas.canvasSize = kSize;
    t.master->character->paintCanvas = canvas;
    return t;
  }

  static PaintCanvas& CanvasOf(LevelMaster& level) { return *level.character->PaintCanvas(); }

  // Begins a paint step on the canvas and covers it with paint, uploaded late in the frame.
  void PaintAll(PaintCanvas& canvas) {
    canvas.Init();
    canvas.SetColor(kPaint);
    canvas.SetAllCanvasPixels();
    scene.Tick();
    ASSERT_EQ(Copy(canvas.Canvas()->Pixels()), Painted());
  }

  static std::vector<Rgba32> Untouched() { return std::vector<Rgba32>(kSize * kSize, kAuthored); }
  static std::vector<Rgba32> Painted() { return std::vector<Rgba32>(kSize * kSize, kPaint); }

  // The authored texture, and the state a fresh copy must show after its start-up and Init.
  void ExpectFresh(PaintCanvas& canvas) {
    ASSERT_TRUE(canvas.Canvas());
    EXPECT_NE(canvas.Canvas(), authored);
    EXPECT_EQ(Copy(canvas.Canvas()->Pixels()), Untouched());
    canvas.Init();
    EXPECT_EQ(Copy(canvas.Pixels().Pixels()), Untouched());
    EXPECT_EQ(Copy(canvas.Pixels().Backup()), Untouched());
    canvas.Restore();
    EXPECT_EQ(Copy(canvas.Canvas()->Pixels()), Untouched()) << "Restore brings no old paint back";
  }

  std::shared_ptr<Texture2D> authored = UniformTexture(kSize, kAuthored);
};

TEST_F(CanvasLevelCopyTest, EachCopyOfATemplateStartsFromTheAuthoredPixels) {
  LevelTemplate& t = AddPaintedTemplate();
  SceneObject* first = scene.Copy(&t.master->Owner());
  scene.Tick();  // the copy's start-up
  PaintAll(CanvasOf(*first->GetComponent<LevelMaster>()));
  EXPECT_EQ(Copy(authored->Pixels()), Untouched());
  scene.DestroyNow(first);

  SceneObject* second = scene.Copy(&t.master->Owner());
  scene.Tick();
  ExpectFresh(CanvasOf(*second->GetComponent<LevelMaster>()));
  EXPECT_EQ(Copy(authored->Pixels()), Untouched());
}

TEST_F(CanvasLevelCopyTest, ReplayedLevelShowsTheAuthoredCanvas) {
  AddPaintedTemplate();
  LevelManager& manager = AddManager();
  scene.Tick();  // loads the stored level
  scene.Tick();  // the copy's start-up
  ASSERT_TRUE(manager.CurrentLevel());
  PaintAll(CanvasOf(*manager.CurrentLevel()));

  manager.RestartLevel();
  scene.Tick();
  ExpectFresh(CanvasOf(*manager.CurrentLevel()));
}

}  // namespace
}  // namespace dabble::test
