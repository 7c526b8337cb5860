// Renders each character lit, in its idle pose, on the ground disc against the sky, through the
// real GLES device, and writes the pictures as PNGs for people to look at. Runs when
// DABBLE_PREVIEW_DIR names the folder to write to (scripts/preview-art sets it), and where an
// offscreen GLES context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tools/character_export/builders/character_kit.h"
#include "tools/character_export/builders/characters.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/frame_capture.h"
#include "engine/render/gl_surface.h"
#include "engine/render/gles_render_device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_world.h"
#include "game/frame/character.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

const char* PreviewDir() { return std::getenv("DABBLE_PREVIEW_DIR"); }

// The sky: a big unlit quad far behind the character, top #BFE3F7 to bottom #E9F6FD.
void AddSky(Scene& scene) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Sky";
  const float w = 9.0f, h = 9.0f, z = 8.0f;
  for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    mesh->positions.push_back({corner.x * w, 1.0f + corner.y * h, z});
    mesh->normals.push_back({0, 0, -1});
    mesh->uvs.push_back({corner.x * 0.5f + 0.5f, corner.y * 0.5f + 0.5f});
  }
  AddTriangle(*mesh, 0, 1, 3);
  AddTriangle(*mesh, 0, 3, 2);
  auto material = std::make_shared<Material>(Shader::Unlit, "SkyMaterial");
  // The camera sees the middle third of the quad's height: the gradient spans that.
  material->SetTexture("_MainTex", ShadeTexture("SkyGradient", 64, [](Vec2 uv, size_t) {
                         return Mix(Hex(0xE9F6FD), Hex(0xBFE3F7), SmoothStep(0.38f, 0.62f, uv.y));
                       }));
  SceneObject& sky = scene.CreateObject("Sky");
  auto& renderer = sky.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterials.push_back(material);
}

void AddGround(Scene& scene) {
  SceneObject& ground = scene.CreateObject("Ground");
  ground.GetTransform().SetPosition({0.0f, -0.05f, 0.1f});
  auto& renderer = ground.AddComponent<MeshRenderer>();
  renderer.mesh = MakeEllipsoid("GroundDisc", {1.5f, 0.05f, 1.5f}, 8, 64);
  renderer.sharedMaterials.push_back(LitMaterial("GroundMaterial", Hex(0xB8F0A8)));
}

class CharacterPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PreviewDir()) GTEST_SKIP() << "DABBLE_PREVIEW_DIR is not set";
    GlSurface::Options options;
    options.width = 480;
    options.height = 600;
    std::string error;
    surface = GlSurface::Create(options, &error);
    if (!surface) GTEST_SKIP() << "no offscreen GLES surface: " << error;
  }

  std::unique_ptr<GlSurface> surface;
};

// The canvas as a level might leave it: the brush colour through the first pattern wherever
// the stencil lets paint land.
std::shared_ptr<Texture2D> PaintedCanvas(const PreparedCharacter& prepared, RgbaF brush) {
  const CharacterPaintAssets& assets = prepared.paint;
  const int size = prepared.canvas->Width();
  auto out = std::make_shared<Texture2D>(size, size);
  out->name = "PreviewPainted";
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const RgbaF base = ToRgbaF(prepared.canvas->GetPixel(x, y));
      const float level = ToRgbaF(assets.pattern->GetPixel(x, y)).r;
      const float keep = ToRgbaF(assets.stencil->GetPixel(x, y)).r;
      const RgbaF paint{brush.r * level, brush.g * level, brush.b * level, 1};
      out->SetPixel(x, y, ToRgba32(Mix(base, paint, keep)));
    }
  }
  return out;
}

class CharacterPreviewRender {
 public:
  CharacterPreviewRender(GlSurface& surface, const CharacterEntry& entry,
                         const PreparedCharacter* paint) {
    scene.GetScreen() = Screen{surface.Width(), surface.Height()};
    std::string error;
    auto device = GlesRenderDevice::Create(surface.Window(), &error);
    EXPECT_TRUE(device) << error;
    if (!device) return;
    scene.SetService<RenderDevice>(std::move(device));
    RenderWorld& world = scene.Service<RenderWorld>();
    world.lighting.direction = {0.45f, -0.62f, 0.64f};  // from the upper left, in front
    world.lighting.color = {0.66f, 0.62f, 0.56f, 1};    // warm key
    world.lighting.ambient = {0.50f, 0.54f, 0.62f, 1};  // cool fill

    SceneObject& view = scene.CreateObject("Camera");
    view.GetTransform().SetPosition({0.0f, 1.35f, -4.6f});
    view.GetTransform().SetRotation(Euler(6.0f, 0.0f, 0.0f));
    auto& camera = view.AddComponent<Camera>();
    camera.fieldOfView = 40.0f;
    camera.nearClipPlane = 0.1f;
    camera.backgroundColor = ToRgbaF(Rgba32{0xBF, 0xE3, 0xF7, 255});
    AddSky(scene);
    AddGround(scene);
    CharacterSettings settings;
    character = &BuildCharacter(entry, scene, nullptr, settings);
    if (paint) {
      const auto material = character->PaintCanvas()->targetRenderer.Get()->sharedMaterials[0];
      material->SetTexture("_MainTex", PaintedCanvas(*paint, Hex(0x9B5DE5)));
      material->SetTexture("_OverTexture", paint->paint.overlay);
      material->SetFloat("_OverAlpha", 1.0f);
    }
    for (int i = 0; i < 40; ++i) scene.TickWith(1.0 / 60.0);
    ok = true;
  }

  bool Write(const std::string& path) {
    std::vector<Rgba32> pixels;
    int width = 0, height = 0;
    if (!scene.Service<RenderDevice>().ReadFrame(pixels, width, height)) return false;
    // The character fills a good part of the picture: pixels neither sky nor ground (green
    // characters count as ground here, so the share asked for is modest).
    size_t figure = 0;
    for (const Rgba32& p : pixels) {
      const bool sky = p.b > 240 && p.b > p.r + 10;
      const bool ground = p.g > p.r + 30 && p.g > p.b + 30;
      figure += !(sky || ground);
    }
    EXPECT_GT(figure, pixels.size() / 20) << path;
    return FrameCapture::WritePng(path, pixels, width, height);
  }

  Scene scene;
  Character* character = nullptr;
  bool ok = false;
};

TEST_F(CharacterPreviewTest, RendersEveryCharacterInItsIdlePose) {
  for (const CharacterEntry& entry : GameCharacters()) {
    SCOPED_TRACE(entry.name);
    CharacterPreviewRender plain(*surface, entry, nullptr);
    ASSERT_TRUE(plain.ok);
    const std::string dir = PreviewDir();
    EXPECT_TRUE(plain.Write(dir + "/character_" + entry.name + ".png"));
  }
}

TEST_F(CharacterPreviewTest, RendersEveryCharacterWithItsLevelPaint) {
  for (const CharacterEntry& entry : GameCharacters()) {
    SCOPED_TRACE(entry.name);
    const PreparedCharacter assets = entry.prepare(CharacterSettings{});
    CharacterPreviewRender painted(*surface, entry, &assets);
    ASSERT_TRUE(painted.ok);
    const std::string dir = PreviewDir();
    EXPECT_TRUE(painted.Write(dir + "/paint_" + entry.name + ".png"));
  }
}

}  // namespace
}  // namespace dabble
