// The pop picture drawn by the real GLES device offscreen while it fades: blended over what is
// behind it at its alpha, wherever its flight has taken it.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/pooling/simple_physics.h"
#include "game/ui/ui_pop_text.h"
#include "tests/game/ui/widget_render_rig.h"

namespace dabble {
namespace {

using testing::kBackground;
using testing::Shot;
using testing::SolidSprite;
using testing::WidgetRenderTest;

TEST_F(WidgetRenderTest, APopFadingOutBlendsAtItsAlpha) {
  Scene& scene = rig->scene;
  scene.Service<Physics>().SetGravity2D({0, 0});  // the pop stays in place to be read
  const Vec2 popAt{540, 960};
  UIPopText* pop = nullptr;
  {
    Scene::CreationBatch batch(scene);
    Image& picture = AddImage("Pop", popAt, {300, 300});
    pop = &picture.Owner().AddComponent<UIPopText>();
    pop->graphics = &picture;
    pop->physics = &picture.Owner().AddComponent<SimplePhysics>();
    pop->force = 0;
    pop->time = 0.25f;
    pop->sprites = {SolidSprite({0, 255, 255, 255})};
  }
  scene.Tick();
  const Shot idle = Read("widget_pop_idle.png");
  EXPECT_PIXEL(idle, popAt, (Rgba32{255, 255, 255, 255}));  // white, no sprite yet

  pop->Execute();
  scene.Tick(10);  // about a quarter of a second of fading
  const float alpha = pop->graphics->GetAlpha();
  ASSERT_GT(alpha, 0.2f);
  ASSERT_LT(alpha, 0.8f);
  const Shot fading = Read("widget_pop_fading.png");
  // Cyan at `alpha` over the blue clear colour.
  const Rgba32 blended{0, FloatToByte(alpha), 255, 255};
  EXPECT_PIXEL(fading, popAt, blended);
  EXPECT_PIXEL(fading, popAt + Vec2(140, 140), blended);
  EXPECT_PIXEL(fading, popAt + Vec2(160, 0), kBackground);

  scene.Tick(10);  // transparent: nothing shows
  const Shot gone = Read("widget_pop_gone.png");
  EXPECT_PIXEL(gone, popAt, kBackground);
}

}  // namespace
}  // namespace dabble
