#include "game/autoplay/painted_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/painted_view_reference.h"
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
  static std::vector<uint8_t> Columns(int from, int to) {
    std::vector<uint8_t> texels(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
      for (int x = from; x < to; ++x) texels[y * kSize + x] = 1;
    }
    return texels;
  }

  MeshView Placed() const { return MeshView::Of(*renderer, *camera); }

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
        PaintedShareInView(*renderer->mesh, Placed(), kSize, Columns(c.from, c.to), c.inset);
    ASSERT_TRUE(share.has_value()) << c.quadX << " " << c.from;
    EXPECT_NEAR(*share, c.share, 1.0f / kSize + 1e-4f)
        << c.quadX << " " << c.from << " " << c.inset;
  }
}

TEST_F(PaintedViewTest, NothingMarkedOnTheMeshOrFacingTheCameraGivesNoShare) {
  EXPECT_FALSE(PaintedShareInView(*renderer->mesh, Placed(), kSize, Columns(0, 0), 0.0f));
  EXPECT_FALSE(PaintedShareInView(*renderer->mesh, Placed(), kSize + 1, Columns(0, kSize), 0.0f))
      << "a canvas of another size";
  // Seen from behind, the quad's face turns away: counted without the facing rule, not with it.
  SceneObject& behind = camera->Owner();
  behind.GetTransform().SetPositionAndRotation({0, 0, 3}, Euler({0, 180, 0}));
  EXPECT_NEAR(
      PaintedShareInView(*renderer->mesh, Placed(), kSize, Columns(0, kSize), 0.0f).value_or(-1),
      1.0f, 1e-4f);
  EXPECT_FALSE(PaintedShareInView(*renderer->mesh, Placed(), kSize, Columns(0, kSize), 0.0f, true));
}

// The game's version skips the projection of triangles wholly inside or outside the view; the
// plain one projects every texel. Both must count the same texels, wherever the figure stands:
// in the middle, cut by each edge, partly behind the camera, seen from inside, turned away.
TEST_F(PaintedViewTest, GivesTheShareThePlainVersionGives) {
  constexpr int kCanvas = 96;
  renderer->mesh = test::MakeUvSphere(24, 12);
  Mesh& sphere = *renderer->mesh;
  for (const glm::vec3& p : sphere.positions) sphere.normals.push_back(glm::normalize(p));
  scene.GetScreen() = {54, 96};
  renderer->GetTransform().SetPositionAndRotation({0.3f, -0.2f, 0.5f}, Euler({10, 35, 0}));
  renderer->GetTransform().SetLocalScale({1.2f, 0.8f, 1.0f});

  std::mt19937 random(7);
  std::vector<uint8_t> scattered(kCanvas * kCanvas);
  for (uint8_t& texel : scattered) texel = random() % 3 == 0;
  const std::vector<uint8_t> all(kCanvas * kCanvas, 1);
  std::vector<uint8_t> band(kCanvas * kCanvas, 0);
  std::fill(band.begin() + kCanvas * 30, band.begin() + kCanvas * 50, uint8_t{1});

  const std::vector<uint8_t>* const masks[] = {&all, &scattered, &band};
  struct View {
    glm::vec3 at;
    glm::vec3 euler;
  };
  const View views[] = {
      {{0, 0, -6}, {0, 0, 0}},            // the whole figure in the middle
      {{1.4f, 0, -3}, {0, 0, 0}},         // cut by the left edge
      {{-1.2f, 1.5f, -3}, {0, 0, 0}},     // cut by the right and bottom edges
      {{0, -2, -2}, {-40, 0, 0}},         // from below, close
      {{0.3f, 0, -0.6f}, {0, 20, 0}},     // partly behind the camera
      {{0.3f, -0.2f, 0.5f}, {0, 90, 0}},  // from inside
      {{0, 0, 6}, {0, 180, 0}},           // from behind
  };
  int partial = 0;  // shares strictly between none and all: the views cut the figure
  for (const View& v : views) {
    camera->GetTransform().SetPositionAndRotation(v.at, Euler(v.euler));
    for (const std::vector<uint8_t>* texels : masks) {
      for (float inset : {0.0f, 0.02f, 0.2f}) {
        for (bool facing : {false, true}) {
          const auto fast =
              PaintedShareInView(*renderer->mesh, Placed(), kCanvas, *texels, inset, facing);
          const auto plain =
              PaintedShareInViewReference(*renderer, kCanvas, *texels, *camera, inset, facing);
          ASSERT_EQ(fast.has_value(), plain.has_value()) << v.at.x << " " << v.at.z;
          if (fast) {
            partial += *fast > 0.0f && *fast < 1.0f;
            EXPECT_EQ(*fast, *plain) << "camera at " << v.at.x << " " << v.at.y << " " << v.at.z
                                     << ", inset " << inset << ", facing " << facing;
          }
        }
      }
    }
  }
  EXPECT_GT(partial, 20);
}

}  // namespace
}  // namespace dabble
