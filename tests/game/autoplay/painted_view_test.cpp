#include "game/autoplay/painted_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/test_meshes.h"

namespace dabble {
namespace {

// A 16 x 16 canvas on the unit quad, three units in front of a camera on a square screen.
class PaintedViewTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 16;

  PaintedViewTest() {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {100, 100};
    SceneObject& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 0, -3});
    camera = &eye.AddComponent<Camera>();
    SceneObject& body = scene.CreateObject("Quad");
    renderer = &body.AddComponent<MeshRenderer>();
    renderer->mesh = test::MakeUvQuad();
  }

  // The texels of the canvas columns [from, to).
  static std::vector<bool> Columns(int from, int to) {
    std::vector<bool> texels(kSize * kSize, false);
    for (int y = 0; y < kSize; ++y) {
      for (int x = from; x < to; ++x) texels[y * kSize + x] = true;
    }
    return texels;
  }

  Scene scene;
  Camera* camera = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(PaintedViewTest, TheShareOfTheMarkedTexelsTheCameraShows) {
  const float edge = 3.0f * std::tan(glm::radians(30.0f));  // the screen's right edge at the quad
  struct Case {
    float quadX;  // where the quad stands across the view
    int from, to;
    float inset;
    float share;
  };
  const Case cases[] = {
      {0.0f, 0, kSize, 0.0f, 1.0f},                       // all of it in the middle
      {edge, 0, kSize, 0.0f, 0.5f},                       // its right half past the edge
      {edge, 0, kSize / 2, 0.0f, 1.0f},                   // the painted half is the one shown
      {edge, kSize / 2, kSize, 0.0f, 0.0f},               // the painted half is the one cut
      {edge - 1.0f, 0, kSize, 0.1f, 1.0f - 0.1f * edge},  // the safe margin cuts the right
  };
  for (const Case& c : cases) {
    renderer->GetTransform().SetPosition({c.quadX, 0, 0});
    const auto share =
        PaintedShareInView(*renderer, kSize, Columns(c.from, c.to), *camera, c.inset);
    ASSERT_TRUE(share.has_value()) << c.quadX << " " << c.from;
    EXPECT_NEAR(*share, c.share, 1.0f / kSize + 1e-4f)
        << c.quadX << " " << c.from << " " << c.inset;
  }
}

TEST_F(PaintedViewTest, NothingMarkedOnTheMeshOrFacingTheCameraGivesNoShare) {
  EXPECT_FALSE(PaintedShareInView(*renderer, kSize, Columns(0, 0), *camera, 0.0f));
  EXPECT_FALSE(PaintedShareInView(*renderer, kSize + 1, Columns(0, kSize), *camera, 0.0f))
      << "a canvas of another size";
  // Seen from behind, the quad's face turns away: counted without the facing rule, not with it.
  SceneObject& behind = camera->Owner();
  behind.GetTransform().SetPositionAndRotation({0, 0, 3}, Euler({0, 180, 0}));
  EXPECT_NEAR(PaintedShareInView(*renderer, kSize, Columns(0, kSize), *camera, 0.0f).value_or(-1),
              1.0f, 1e-4f);
  EXPECT_FALSE(PaintedShareInView(*renderer, kSize, Columns(0, kSize), *camera, 0.0f, true));
}

}  // namespace
}  // namespace dabble
