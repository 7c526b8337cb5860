// Offscreen pictures on the real GLES device (SDL's offscreen driver, EGL, Mesa llvmpipe): a view
// drawn into a target of its own size and shape, the multisampled edge resolved into it, and the
// screen's frame left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/gl_surface.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "tests/support/gles_device.h"
#include "tests/support/test_meshes.h"

namespace dabble {
namespace {

constexpr int kScreen = 64;
const Rgba32 kRed{255, 0, 0, 255};
const Rgba32 kGreen{0, 255, 0, 255};
const Rgba32 kScreenSky{26, 26, 26, 255};
const Rgba32 kPictureSky{0, 0, 255, 255};

bool Near(Rgba32 a, Rgba32 b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

class GlesRenderTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    surface = GlSurface::Create({.width = kScreen, .height = kScreen, .offscreen = true}, &error);
    if (!surface) GTEST_SKIP() << "no offscreen GLES 3.0 context (EGL/Mesa missing?): " << error;
    scene = std::make_unique<Scene>();
    scene->GetLog().ClearSinks();
    scene->GetScreen() = {kScreen, kScreen};
    ASSERT_TRUE(test::InstallGlesDevice(*scene, *surface, error)) << error;
    device = &scene->Service<RenderDevice>();

    SceneObject& screenCamera = scene->CreateObject("Screen Camera");
    screenCamera.GetTransform().SetPosition({0, 0, -10});
    screenCamera.AddComponent<Camera>().backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    // The picture's camera is not drawn on the screen.
    SceneObject& pictureCamera = scene->CreateObject("Picture Camera");
    pictureCamera.GetTransform().SetPosition({0, 0, -10});
    camera = &pictureCamera.AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
    camera->SetEnabled(false);

    // The subject, red, with a green child; a green bystander beside it.
    subject = &Quad("Subject", {-2, 2, 0}, {1, 0, 0, 1}, nullptr);
    Quad("Child", {2, 2, 0}, {0, 1, 0, 1}, subject);
    Quad("Bystander", {0, -2, 0}, {0, 1, 0, 1}, nullptr);
  }

  SceneObject& Quad(const char* name, Vec3 position, RgbaF color, SceneObject* parent) {
    SceneObject& o = scene->CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.mesh = test::MakeUvQuad();
    auto material = std::make_shared<Material>(Shader::Unlit, name);
    material->SetColor("_Color", color);
    renderer.sharedMaterials = {material};
    return o;
  }

  // The subject's view drawn into a new target of `width` x `height` and read back.
  std::vector<Rgba32> Picture(int width, int height) {
    target = device->CreateRenderTarget(width, height);
    EXPECT_TRUE(target);
    if (!target) return {};
    RenderFrame frame;
    scene->Service<RenderWorld>().BuildView(frame, *camera, *subject, width, height);
    device->RenderTo(frame, *target);
    std::vector<Rgba32> pixels;
    EXPECT_TRUE(target->Read(pixels));
    return pixels;
  }

  // The pixel of a `width` x `height` picture (bottom row first) under a world point.
  Rgba32 At(const std::vector<Rgba32>& pixels, int width, int height, Vec3 world) const {
    const glm::vec4 clip = camera->ProjectionMatrix(static_cast<float>(width) / height) *
                           camera->ViewMatrix() * glm::vec4(world, 1.0f);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * width);
    const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * height);
    return pixels.at(static_cast<size_t>(x + y * width));
  }

  std::unique_ptr<GlSurface> surface;  // outlives the scene and its device
  std::unique_ptr<Scene> scene;
  RenderDevice* device = nullptr;
  Camera* camera = nullptr;
  SceneObject* subject = nullptr;
  std::unique_ptr<RenderTarget> target;  // goes before the device
  void TearDown() override { target.reset(); }
};

// A wide target of another size than the screen: the view keeps the picture's aspect, shows
// only the subject's renderers on the picture camera's background, the right way up, and the
// screen's frame read afterwards is still the screen's.
TEST_F(GlesRenderTargetTest, DrawsTheSubjectAtItsOwnSizeAndLeavesTheScreenAlone) {
  scene->Tick();
  std::vector<Rgba32> screen, after;
  int w = 0, h = 0;
  ASSERT_TRUE(device->ReadFrame(screen, w, h));
  const uint64_t frames = device->Stats().frames;

  constexpr int kWidth = 160, kHeight = 80;
  const std::vector<Rgba32> picture = Picture(kWidth, kHeight);
  ASSERT_EQ(picture.size(), static_cast<size_t>(kWidth * kHeight));
  const struct {
    Vec3 world;
    Rgba32 expected;
    const char* what;
  } cases[] = {
      {{-2, 2, 0}, kRed, "the subject"},
      {{2, 2, 0}, kGreen, "its child"},
      {{0, -2, 0}, kPictureSky, "the bystander is left out"},
      {{0, 0, 0}, kPictureSky, "between them"},
      // A square quad stays square on the wide picture: 1.2 units out is beside it, not on it.
      {{-3.2f, 2, 0}, kPictureSky, "beside the subject"},
      {{-2.8f, 2, 0}, kRed, "inside the subject's edge"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(At(picture, kWidth, kHeight, c.world), c.expected)) << c.what;
  }

  EXPECT_EQ(device->Stats().frames, frames);
  ASSERT_TRUE(device->ReadFrame(after, w, h));
  EXPECT_TRUE(after == screen);
  // Row 20 of the screen crosses the bystander, which the screen shows.
  EXPECT_TRUE(Near(after[static_cast<size_t>(kScreen * 20 + kScreen / 2)], kGreen));
  EXPECT_TRUE(Near(after[0], kScreenSky));
  // The next frame of the screen draws as before.
  scene->Tick();
  ASSERT_TRUE(device->ReadFrame(after, w, h));
  EXPECT_TRUE(after == screen);
}

// The share of pixels (on the slanted edges) that are none of the quads' colours nor the
// background.
double BlendedShare(const std::vector<Rgba32>& pixels) {
  size_t blended = 0;
  for (const Rgba32 p : pixels)
    blended += !Near(p, kRed) && !Near(p, kGreen) && !Near(p, kPictureSky);
  return static_cast<double>(blended) / static_cast<double>(pixels.size());
}

// With multisampling asked for, a slanted edge is smoothed in the picture read back (the
// samples were resolved into it); without, every pixel is one colour or the other.
TEST_F(GlesRenderTargetTest, MultisamplingIsResolvedIntoThePicture) {
  subject->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
  const struct {
    int asked;
    bool smooth;
  } cases[] = {{4, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    device->SetMultisampling(c.asked);
    const std::vector<Rgba32> picture = Picture(96, 96);
    ASSERT_TRUE(target);
    if (c.smooth) {
      if (target->Samples() < 2) GTEST_SKIP() << "the driver offers no multisampling";
      EXPECT_GT(BlendedShare(picture), 0.002);
    } else {
      EXPECT_EQ(target->Samples(), 0);
      EXPECT_EQ(BlendedShare(picture), 0.0);
    }
  }
}

TEST_F(GlesRenderTargetTest, ASizeItCannotMakeGivesNoTargetAndAnUndrawnOneNoPixels) {
  EXPECT_FALSE(device->CreateRenderTarget(0, 16));
  EXPECT_FALSE(device->CreateRenderTarget(16, -1));
  EXPECT_FALSE(device->CreateRenderTarget(1 << 20, 16));
  target = device->CreateRenderTarget(16, 16);
  ASSERT_TRUE(target);
  std::vector<Rgba32> pixels;
  EXPECT_FALSE(target->Read(pixels));
}

}  // namespace
}  // namespace dabble
