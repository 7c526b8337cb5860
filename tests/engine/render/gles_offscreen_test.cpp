// Renders on the real GLES device through SDL's offscreen driver (EGL, Mesa llvmpipe) and checks
// pixels at places computed with the camera's own world-to-screen conversion.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/gl_surface.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/gles_device.h"
#include "tests/support/test_meshes.h"

namespace dabble {
namespace {

constexpr int kSize = 256;

std::shared_ptr<Mesh> Quad(bool skinned) {
  auto mesh = test::MakeUvQuad();
  if (skinned) {
    mesh->boneIndices.assign(4, {0, 0, 0, 0});
    mesh->boneWeights.assign(4, {1, 0, 0, 0});
    mesh->bindPoses = {glm::mat4(1.0f)};
  }
  return mesh;
}

// Left column and right column of a 2 x 1 texture, sampled without filtering.
std::shared_ptr<Texture2D> TwoTexels(Rgba32 left, Rgba32 right) {
  auto texture = std::make_shared<Texture2D>(2, 1);
  texture->filter = FilterMode::Point;
  texture->SetPixel(0, 0, left);
  texture->SetPixel(1, 0, right);
  return texture;
}

class GlesOffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    surface = GlSurface::Create({.width = kSize, .height = kSize, .offscreen = true}, &error);
    if (!surface) GTEST_SKIP() << "no offscreen GLES 3.0 context (EGL/Mesa missing?): " << error;
    scene = std::make_unique<Scene>();
    scene->GetLog().ClearSinks();
    scene->GetScreen() = {kSize, kSize};
    ASSERT_TRUE(test::InstallGlesDevice(*scene, *surface, error)) << error;
  }

  // The pixel under a world point, from the frame read back bottom row first.
  Rgba32 At(const Camera& camera, glm::vec3 world) const {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    return frame[static_cast<size_t>(x + y * kSize)];
  }

  // A camera at (0, 0, -10) over a 5 x 5 quad showing, unlit, a point-filtered `size` square
  // canvas filled blue and uploaded; one frame drawn.
  struct CanvasView {
    Camera* camera = nullptr;
    std::shared_ptr<Texture2D> canvas;
    std::shared_ptr<Material> material;
  };
  CanvasView ShowCanvas(int size) {
    CanvasView view;
    SceneObject& cameraObject = scene->CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    view.camera = &cameraObject.AddComponent<Camera>();
    SceneObject& body = scene->CreateObject("Canvas");
    body.GetTransform().SetLocalScale({5, 5, 1});
    auto& renderer = body.AddComponent<MeshRenderer>();
    renderer.mesh = Quad(false);
    view.canvas = std::make_shared<Texture2D>(size, size);
    view.canvas->filter = FilterMode::Point;
    view.canvas->Fill({0, 0, 255, 255});
    view.canvas->Upload();
    view.material = std::make_shared<Material>(Shader::Unlit, "Canvas");
    view.material->SetTexture("_MainTex", view.canvas);
    renderer.sharedMaterials = {view.material};
    scene->Tick();
    return view;
  }

  std::unique_ptr<GlSurface> surface;  // outlives the scene and its device
  std::unique_ptr<Scene> scene;
  std::vector<Rgba32> frame;
};

void ExpectNear(Rgba32 actual, Rgba32 expected, const char* what) {
  const int tolerance = 3;
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_F(GlesOffscreenTest, LitMeshCharacterOverlaySkinnedMeshAndMaskedSprite) {
  Scene& s = *scene;
  SceneObject& cameraObject = s.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.1f, 0.1f, 0.1f, 1};

  // Light toward +Z tilted 60 degrees: the quads (normal -Z) get cos 60 = 0.5 of it.
  RenderWorld& world = s.Service<RenderWorld>();
  world.lighting.direction = {0, -std::sin(glm::radians(60.0f)), std::cos(glm::radians(60.0f))};
  world.lighting.color = {1, 1, 1, 1};
  world.lighting.ambient = {0.25f, 0.25f, 0.25f, 1};
  const float light = 0.75f;

  // A lit textured prop at the upper left.
  SceneObject& prop = s.CreateObject("Prop");
  prop.GetTransform().SetPosition({-3, 2, 0});
  auto& propRenderer = prop.AddComponent<MeshRenderer>();
  propRenderer.mesh = Quad(false);
  auto lit = std::make_shared<Material>(Shader::Lit, "Prop");
  lit->SetTexture("_MainTex", TwoTexels({255, 0, 0, 255}, {0, 255, 0, 255}));
  propRenderer.sharedMaterials = {lit};

  // A character at the upper right: blue canvas, overlay red on its left half only, at 0.5.
  SceneObject& body = s.CreateObject("Character");
  body.GetTransform().SetPosition({3, 2, 0});
  auto& bodyRenderer = body.AddComponent<MeshRenderer>();
  bodyRenderer.mesh = Quad(false);
  bodyRenderer.sharedMaterials = {std::make_shared<Material>(Shader::Character, "Body")};
  auto canvas = std::make_shared<Texture2D>(2, 1);
  canvas->filter = FilterMode::Point;
  canvas->Fill({0, 0, 255, 255});
  auto character = bodyRenderer.GetMaterial(0);
  character->SetTexture("_MainTex", canvas);
  character->SetTexture("_OverTexture", TwoTexels({255, 0, 0, 255}, {255, 0, 0, 0}));
  character->SetFloat("_OverAlpha", 0.5f);
  character->SetFloat("_ShowOnlyMain", 0.0f);

  // A skinned quad whose single bone sits at (0, 2, 0); the renderer itself stays at the origin.
  SceneObject& rig = s.CreateObject("Rig");
  SceneObject& bone = s.CreateObject("Bone", &rig);
  bone.GetTransform().SetPosition({0, 2, 0});
  auto& skinned = rig.AddComponent<MeshRenderer>();
  skinned.mesh = Quad(true);
  skinned.boneNames = {"Bone"};
  auto unlit = std::make_shared<Material>(Shader::Unlit, "Skin");
  unlit->SetColor("_Color", {0, 1, 0, 1});
  skinned.sharedMaterials = {unlit};

  // A yellow sprite at the bottom shown only outside a round mask at its centre.
  auto yellow = std::make_shared<Texture2D>(64, 32);
  yellow->Fill({255, 255, 0, 255});
  SceneObject& cover = s.CreateObject("Cover");
  cover.GetTransform().SetPosition({0, -2.5f, 0});
  auto& sprite = cover.AddComponent<SpriteRenderer>();
  sprite.sprite = Sprite::Create(yellow, {0.5f, 0.5f}, 16.0f);  // 4 x 2 units
  sprite.maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  auto circle = std::make_shared<Texture2D>(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float dx = x + 0.5f - 16.0f, dy = y + 0.5f - 16.0f;
      circle->SetPixel(x, y,
                       {255, 255, 255, static_cast<uint8_t>(dx * dx + dy * dy < 256 ? 255 : 0)});
    }
  }
  SceneObject& hole = s.CreateObject("Hole");
  hole.GetTransform().SetPosition({0, -2.5f, 0});
  hole.AddComponent<SpriteMask>().sprite = Sprite::Create(circle, {0.5f, 0.5f}, 16.0f);  // 2 units

  const std::string path = std::string(DABBLE_BINARY_DIR) + "/gles_offscreen_test.png";
  std::remove(path.c_str());
  bool captured = false;
  world.RequestCapture(path, [&](bool ok) {
    captured = ok;
    int w = 0, h = 0;
    ASSERT_TRUE(s.Service<RenderDevice>().ReadFrame(frame, w, h));
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(h, kSize);
  });
  s.Tick();
  ASSERT_TRUE(captured);
  ASSERT_EQ(frame.size(), static_cast<size_t>(kSize * kSize));

  const Rgba32 background{26, 26, 26, 255};
  ExpectNear(At(camera, {0, 4.5f, 0}), background, "background");
  // Lit texture: each texel at 0.75 of its colour.
  const uint8_t full = FloatToByte(light);
  ExpectNear(At(camera, {-3.5f, 2, 0}), {full, 0, 0, 255}, "prop left texel");
  ExpectNear(At(camera, {-2.5f, 2, 0}), {0, full, 0, 255}, "prop right texel");
  // Overlay at half opacity over the canvas on the left; the canvas alone on the right.
  const uint8_t half = FloatToByte(0.5f * light);
  ExpectNear(At(camera, {2.5f, 2, 0}), {half, 0, half, 255}, "overlay over canvas");
  ExpectNear(At(camera, {3.5f, 2, 0}), {0, 0, full, 255}, "canvas without overlay");
  // The skinned quad follows its bone.
  ExpectNear(At(camera, {0, 2, 0}), {0, 255, 0, 255}, "skinned at bone");
  ExpectNear(At(camera, {0, 0.5f, 0}), background, "nothing at the renderer's own place");
  // The sprite shows outside the mask only.
  ExpectNear(At(camera, {0, -2.5f, 0}), background, "inside the mask");
  ExpectNear(At(camera, {-1.6f, -2.5f, 0}), {255, 255, 0, 255}, "sprite left of the mask");
  ExpectNear(At(camera, {1.6f, -2.5f, 0}), {255, 255, 0, 255}, "sprite right of the mask");
  ExpectNear(At(camera, {1.5f, -3.3f, 0}), {255, 255, 0, 255}, "sprite beside the mask's edge");
  ExpectNear(At(camera, {0.5f, -2.0f, 0}), background, "inside the mask off centre");

  // The PNG holds the same frame, top row first.
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << path;
  ASSERT_EQ(w, kSize);
  ASSERT_EQ(h, kSize);
  bool same = true;
  for (int y = 0; y < kSize && same; ++y) {
    for (int x = 0; x < kSize && same; ++x) {
      const unsigned char* p = png + 4 * (x + (kSize - 1 - y) * kSize);
      const Rgba32 f = frame[static_cast<size_t>(x + y * kSize)];
      same = p[0] == f.r && p[1] == f.g && p[2] == f.b && p[3] == f.a;
    }
  }
  stbi_image_free(png);
  EXPECT_TRUE(same) << "PNG differs from the frame read back";
}

TEST_F(GlesOffscreenTest, PartialUploadChangesOnlyTheStampOnScreen) {
  Scene& s = *scene;
  const CanvasView view = ShowCanvas(64);
  const Camera& camera = *view.camera;
  Texture2D* canvas = view.canvas.get();

  // Stamp the top-right quarter red in memory; upload; the next frame shows it.
  auto pixels = canvas->MutablePixels();
  for (int y = 32; y < 64; ++y) {
    for (int x = 32; x < 64; ++x) pixels[x + y * 64] = {255, 0, 0, 255};
  }
  canvas->MarkDirty({32, 32, 32, 32});
  canvas->Upload();
  s.Service<RenderWorld>().RequestCapture(std::string(DABBLE_BINARY_DIR) + "/gles_upload_test.png",
                                          [&](bool) {
                                            int w = 0, h = 0;
                                            s.Service<RenderDevice>().ReadFrame(frame, w, h);
                                          });
  s.Tick();
  // The first partial upload makes the texture's other two copies on the GPU: only the quarter
  // is sent.
  EXPECT_EQ(s.Service<RenderDevice>().Stats().lastFrameUploadedBytes, 32u * 32u * 4u);
  ASSERT_EQ(frame.size(), static_cast<size_t>(kSize * kSize));
  ExpectNear(At(camera, {2.5f, 2.5f, 0}), {255, 0, 0, 255}, "stamped quarter");
  ExpectNear(At(camera, {-2.5f, 2.5f, 0}), {0, 0, 255, 255}, "untouched quarter");
  ExpectNear(At(camera, {2.5f, -2.5f, 0}), {0, 0, 255, 255}, "untouched quarter below");
}

// The upload counter holds the bytes passed to the driver, which are the rectangles changed:
// a copy of the texture that was last written three uploads ago copies what it missed from the
// newest copy on the GPU (counted apart), whether the stamps are adjacent or far apart.
TEST_F(GlesOffscreenTest, UploadCounterCountsWhatIsSent) {
  Scene& s = *scene;
  const CanvasView view = ShowCanvas(64);
  Texture2D* canvas = view.canvas.get();
  const RenderStats& stats = s.Service<RenderDevice>().Stats();
  constexpr uint64_t kWhole = 64u * 64u * 4u, kStamp = 8u * 8u * 4u;
  const struct {
    const char* what;
    RectInt stamp;
    uint64_t copied;  // on the GPU this frame
  } frames[] = {
      {"first partial upload: two more copies, copied whole", {0, 0, 8, 8}, 2 * kWhole},
      {"adjacent: the third copy misses the first stamp", {8, 0, 8, 8}, kStamp},
      {"adjacent: the first copy misses the two before", {16, 0, 8, 8}, 2 * kStamp},
      {"a jump to the far corner", {56, 56, 8, 8}, 2 * kStamp},
      {"adjacent again", {48, 56, 8, 8}, 2 * kStamp},
      {"the whole texture: nothing to copy", {0, 0, 64, 64}, 0},
      {"nothing changed", {}, 0},
  };
  for (const auto& f : frames) {
    if (!f.stamp.Empty()) canvas->MarkDirty(f.stamp);
    canvas->Upload();
    const uint64_t copiedBefore = stats.copiedBytes;
    s.Tick();
    EXPECT_EQ(stats.lastFrameUploadedBytes, static_cast<uint64_t>(f.stamp.Area()) * 4u) << f.what;
    EXPECT_EQ(stats.copiedBytes - copiedBefore, f.copied) << f.what;
  }
}

// Strokes upload a small rectangle every frame while earlier frames may still be drawing, so the
// device writes other copies of the texture in turn; each frame must still show exactly the
// pixels a texture uploaded whole from the same memory shows.
TEST_F(GlesOffscreenTest, UploadsInConsecutiveFramesShowWhatAWholeUploadShows) {
  Scene& s = *scene;
  constexpr int kCanvas = 64;
  const CanvasView view = ShowCanvas(kCanvas);
  Texture2D* canvas = view.canvas.get();
  Material* material = view.material.get();

  auto capture = [&] {
    std::vector<Rgba32> shown;
    s.Service<RenderWorld>().RequestCapture(
        std::string(DABBLE_BINARY_DIR) + "/gles_consecutive_uploads_test.png", [&](bool) {
          int w = 0, h = 0;
          s.Service<RenderDevice>().ReadFrame(shown, w, h);
        });
    s.Tick();
    return shown;
  };

  // Apart, overlapping, one frame without a change, and back over the first stamp.
  const RectInt stamps[] = {{2, 2, 10, 10},   {40, 5, 12, 8}, {8, 8, 20, 6}, {},
                            {30, 40, 16, 16}, {0, 50, 5, 5},  {3, 3, 6, 6},  {50, 50, 14, 14}};
  std::vector<std::vector<Rgba32>> shown, memory;
  uint8_t shade = 0;
  for (const RectInt& r : stamps) {
    shade = static_cast<uint8_t>(shade + 29);
    auto pixels = canvas->MutablePixels();
    for (int y = r.y; y < r.YMax(); ++y) {
      for (int x = r.x; x < r.XMax(); ++x) pixels[x + y * kCanvas] = {shade, 255, shade, 255};
    }
    if (!r.Empty()) canvas->MarkDirty(r);
    canvas->Upload();
    shown.push_back(capture());
    memory.emplace_back(canvas->Pixels().begin(), canvas->Pixels().end());
  }

  for (size_t k = 0; k < memory.size(); ++k) {
    auto whole = std::make_shared<Texture2D>(kCanvas, kCanvas);
    whole->filter = FilterMode::Point;
    std::copy(memory[k].begin(), memory[k].end(), whole->MutablePixels().begin());
    whole->MarkAllDirty();
    whole->Upload();
    material->SetTexture("_MainTex", whole);
    const std::vector<Rgba32> expected = capture();
    ASSERT_EQ(shown[k].size(), expected.size());
    EXPECT_TRUE(shown[k] == expected) << "frame " << k << " differs from the whole upload";
  }
}

// One-sided opaque meshes are drawn from the front only (their back faces lie behind their front
// ones), also when a transform or a skin mirrors them; a double-sided or a see-through material
// draws both sides.
TEST_F(GlesOffscreenTest, OnlyTheFrontOfAOneSidedOpaqueMeshIsDrawn) {
  Scene& s = *scene;
  SceneObject& cameraObject = s.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0, 0, 0, 1};
  struct Case {
    const char* what;
    bool skinned, turned, mirrored, doubleSided;
    BlendMode blend;
    bool drawn;
  };
  const Case cases[] = {
      {"front", false, false, false, false, BlendMode::Opaque, true},
      {"back", false, true, false, false, BlendMode::Opaque, false},
      {"front, mirrored (the winding turns on screen)", false, false, true, false,
       BlendMode::Opaque, true},
      {"back, mirrored", false, true, true, false, BlendMode::Opaque, false},
      {"skinned, mirrored", true, false, true, false, BlendMode::Opaque, true},
      {"back, double-sided", false, true, false, true, BlendMode::Opaque, true},
      {"back, see-through", false, true, false, false, BlendMode::Alpha, true},
      {"skinned, front", true, false, false, false, BlendMode::Opaque, true},
      {"skinned, back", true, true, false, false, BlendMode::Opaque, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& body = s.CreateObject("Quad");
    Transform& t = body.GetTransform();
    if (c.turned) t.SetRotation(AngleAxis(180.0f, {0, 1, 0}));
    t.SetLocalScale({c.mirrored ? -2.0f : 2.0f, 2.0f, 1.0f});
    auto& renderer = body.AddComponent<MeshRenderer>();
    renderer.mesh = Quad(c.skinned);
    if (c.skinned) {
      s.CreateObject("Bone", &body);  // where the body is, turned as it is
      renderer.boneNames = {"Bone"};
    }
    auto white = std::make_shared<Material>(Shader::Unlit, "White");
    white->SetColor("_Color", {1, 1, 1, 1});
    white->doubleSided = c.doubleSided;
    white->blend = c.blend;
    renderer.sharedMaterials = {white};
    s.Service<RenderWorld>().RequestCapture(std::string(DABBLE_BINARY_DIR) + "/gles_faces_test.png",
                                            [&](bool) {
                                              int w = 0, h = 0;
                                              s.Service<RenderDevice>().ReadFrame(frame, w, h);
                                            });
    s.Tick();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kSize * kSize));
    EXPECT_EQ(At(camera, {0, 0, 0}).r, c.drawn ? 255 : 0);
    s.DestroyNow(&body);
  }
}

// A white square turned 30 degrees on black: with multisampling its edges are resolved into
// shades between the two, in the frame read back; without, every pixel is one or the other.
// The setting can change from one frame to the next.
TEST_F(GlesOffscreenTest, MultisampledEdgesAreResolvedForReadBack) {
  Scene& s = *scene;
  SceneObject& cameraObject = s.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  cameraObject.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
  SceneObject& body = s.CreateObject("Square");
  body.GetTransform().SetLocalScale({3, 3, 1});
  body.GetTransform().SetRotation(AngleAxis(30.0f, {0, 0, 1}));
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.mesh = Quad(false);
  auto white = std::make_shared<Material>(Shader::Unlit, "White");
  white->SetColor("_Color", {1, 1, 1, 1});
  renderer.sharedMaterials = {white};
  RenderDevice& device = s.Service<RenderDevice>();
  for (const int samples : {4, 0, 4}) {
    SCOPED_TRACE(testing::Message() << samples << " samples asked");
    device.SetMultisampling(samples);
    bool read = false;
    s.Service<RenderWorld>().RequestCapture(
        std::string(DABBLE_BINARY_DIR) + "/gles_smooth_edges_test.png", [&](bool) {
          int w = 0, h = 0;
          read = device.ReadFrame(frame, w, h);
        });
    s.Tick();
    ASSERT_TRUE(read);
    if (samples > 0 && device.MultisampleSamples() == 0) GTEST_SKIP() << "no multisampling";
    EXPECT_EQ(device.MultisampleSamples(), samples);
    int lit = 0, edges = 0;
    for (const Rgba32& p : frame) {
      lit += p.r == 255;
      edges += p.r > 16 && p.r < 240;
    }
    EXPECT_GT(lit, kSize * kSize / 10) << "the square is drawn";
    if (samples > 0) {
      EXPECT_GT(edges, 100);
    } else {
      EXPECT_EQ(edges, 0);
    }
  }
}

// A canvas with a mip chain drawn far smaller than its texels (about twelve to a pixel): stripes
// four texels wide average to grey instead of showing whichever stripe a pixel lands on.
TEST_F(GlesOffscreenTest, MipChainAveragesAMinifiedCanvas) {
  Scene& s = *scene;
  SceneObject& cameraObject = s.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  const Camera& camera = cameraObject.AddComponent<Camera>();
  constexpr int kStripes = 512;
  SceneObject& body = s.CreateObject("Canvas");
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.mesh = Quad(false);
  auto canvas = std::make_shared<Texture2D>(kStripes, kStripes, true);
  auto pixels = canvas->MutablePixels();
  for (int y = 0; y < kStripes; ++y) {
    for (int x = 0; x < kStripes; ++x) {
      const uint8_t v = (x / 4) % 2 ? 255 : 0;
      pixels[x + y * kStripes] = {v, v, v, 255};
    }
  }
  canvas->MarkAllDirty();
  canvas->Upload();
  auto material = std::make_shared<Material>(Shader::Unlit, "Stripes");
  material->SetTexture("_MainTex", canvas);
  renderer.sharedMaterials = {material};
  s.Service<RenderWorld>().RequestCapture(std::string(DABBLE_BINARY_DIR) + "/gles_mip_test.png",
                                          [&](bool) {
                                            int w = 0, h = 0;
                                            s.Service<RenderDevice>().ReadFrame(frame, w, h);
                                          });
  s.Tick();
  ASSERT_EQ(frame.size(), static_cast<size_t>(kSize * kSize));
  int far = 0;  // pixels inside the quad far from the stripes' mean
  for (float y = -0.8f; y <= 0.8f; y += 0.1f) {
    for (float x = -0.8f; x <= 0.8f; x += 0.1f) far += std::abs(At(camera, {x, y, 0}).r - 128) > 24;
  }
  EXPECT_EQ(far, 0);
}

}  // namespace
}  // namespace dabble
