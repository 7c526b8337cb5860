// Bakes each level's target picture: the level's character as the player bot leaves it when it
// plays the shipped game through every level (the paint its strokes put down with the brushes
// the trays offer, so the card shows what a player can make), with a decoration on every spot,
// lit, on the ground disc, rendered through the real GLES device. Runs when DABBLE_PICTURES_DIR
// names the folder to write <level>.png to (scripts/bake-pictures sets it to
// content/game/pictures) and an offscreen GLES context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/registry/component_types.h"
#include "tools/character_export/builders/character_kit.h"
#include "game/characters/level_finished_look.h"
#include "game/characters/level_types.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_capture.h"
#include "engine/render/gl_surface.h"
#include "engine/render/gles_render_device.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_loader.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"
#include "game/painting/paint_canvas.h"
#include "tests/e2e/autoplay_run.h"

namespace dabble {
namespace {

const std::filesystem::path kGame =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "game";
constexpr int kPictureSize = 512;

const char* PicturesDir() { return std::getenv("DABBLE_PICTURES_DIR"); }

// The pictures are what is being made: a level's own picture file is read as a blank texture.
SceneTypes BakeTypes() {
  SceneTypes types = ContentSceneTypes();
  RegisterGameLevelTypes(types);
  types.assets.AddType<Texture2D>("Texture2D", [](AssetParams& p) {
    std::string file;
    p.Get("file", file);
    return std::make_shared<Texture2D>(1, 1);
  });
  return types;
}

// World-space bounds of every mesh under `root`.
void Bounds(const SceneObject& root, Vec3& lo, Vec3& hi) {
  if (auto* renderer = root.GetComponent<MeshRenderer>(); renderer && renderer->mesh) {
    const Transform& t = root.GetTransform();
    for (const Vec3& p : renderer->mesh->positions) {
      const Vec3 w = t.TransformPoint(p);
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  for (size_t i = 0; i < root.ChildCount(); ++i) Bounds(root.Child(i), lo, hi);
}

// Keeps the canvas of every level the bot finishes, by the level's name, as the level ends.
class FinishedCanvases final : public Component {
 public:
  std::map<std::string, std::vector<Rgba32>>* canvases = nullptr;

 protected:
  void OnLateFrame() override {
    const LevelManager* levels = LevelManager::Default();
    const LevelMaster* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level || level->State() != LevelState::win || level == kept_) return;
    const Character* character = level->Character();
    const PaintCanvas* canvas = character ? character->PaintCanvas() : nullptr;
    if (!canvas || !canvas->Canvas()) return;
    kept_ = level;
    (*canvases)[level->Owner().Name()] = canvas->Canvas()->GetPixels32();
  }

 private:
  const LevelMaster* kept_ = nullptr;  // identity only
};

// Every level played once by the bot, on the null device, from a fresh store.
std::map<std::string, std::vector<Rgba32>> PlayEveryLevel() {
  std::map<std::string, std::vector<Rgba32>> canvases;
  e2e::AutoplaySettings settings;
  settings.levels = static_cast<int>(e2e::AuthoredLevels());
  // The bot's choices (its brushes among them) follow its seed; seed 3 happens to pick a
  // different colour on most levels. DABBLE_PICTURES_SEED picks another run to bake from.
  settings.seed = 3;
  if (const char* seed = std::getenv("DABBLE_PICTURES_SEED")) settings.seed = std::stoull(seed);
  settings.setup = [&](Scene& scene) {
    scene.CreateObject("Finished Canvases").AddComponent<FinishedCanvases>().canvases = &canvases;
  };
  const e2e::AutoplayRun run = e2e::PlayGame(e2e::FreshFolder("pictures") / "store.db", settings);
  EXPECT_EQ(run.exitCode, 0) << run.Errors();
  return canvases;
}

class LevelPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PicturesDir()) GTEST_SKIP() << "DABBLE_PICTURES_DIR is not set";
    GlSurface::Options options;
    options.width = kPictureSize;
    options.height = kPictureSize;
    std::string error;
    surface = GlSurface::Create(options, &error);
    if (!surface) GTEST_SKIP() << "no offscreen GLES surface: " << error;
  }

  std::unique_ptr<GlSurface> surface;
};

TEST_F(LevelPicturesTest, BakesEveryLevelsTargetPicture) {
  const auto played = PlayEveryLevel();
  const SceneTypes types = BakeTypes();
  int baked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kGame / "levels")) {
    if (entry.path().extension() != ".json") continue;
    const std::string level = entry.path().stem().string();
    SCOPED_TRACE(level);
    Scene scene;
    scene.GetLog().ClearSinks();
    scene.GetScreen() = Screen{surface->Width(), surface->Height()};
    scene.SetClock(std::make_unique<FixedClock>(1.0 / 60.0));
    std::string error;
    auto device = GlesRenderDevice::Create(surface->Window(), &error);
    ASSERT_TRUE(device) << error;
    scene.SetService<RenderDevice>(std::move(device));
    RenderWorld& world = scene.Service<RenderWorld>();
    world.lighting.direction = {0.45f, -0.62f, 0.64f};  // from the upper left, in front
    world.lighting.color = {0.66f, 0.62f, 0.56f, 1};    // warm key
    world.lighting.ambient = {0.50f, 0.54f, 0.62f, 1};  // cool fill

    SceneLoader loader(types, kGame);
    SceneObject* levelTemplate = loader.LoadTemplate(scene, "levels/" + level + ".json");
    ASSERT_NE(levelTemplate, nullptr) << loader.Problems().Format();
    SceneObject* copy = scene.Copy(levelTemplate);
    ASSERT_NE(copy, nullptr);
    LevelMaster* master = copy->GetComponent<LevelMaster>();
    ASSERT_NE(master, nullptr);
    ASSERT_NE(master->Character(), nullptr);
    SceneObject& character = master->Character()->Owner();
    // Only the character and the decorations (on the steps' spots) belong in the picture.
    for (size_t i = 0; i < copy->ChildCount(); ++i) {
      SceneObject& child = copy->Child(i);
      if (&child != &character && child.Name() != "Steps") child.SetActive(false);
    }
    scene.TickWith(1.0 / 60.0);  // the canvas makes its texture on its first frame
    ApplyFinishedLook(*master);  // the decorations, and the stencils and overlays shown
    // The paint is the bot's.
    const auto finished = played.find(copy->Name());
    ASSERT_NE(finished, played.end()) << "the bot did not finish " << copy->Name();
    const std::shared_ptr<Texture2D>& texture = master->Character()->PaintCanvas()->Canvas();
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->SetPixels(texture->Bounds(), finished->second));

    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    Bounds(character, lo, hi);
    SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({0.5f * (lo.x + hi.x), -0.05f, 0.5f * (lo.z + hi.z)});
    auto& groundRenderer = ground.AddComponent<MeshRenderer>();
    const float disc = 0.6f * std::max(hi.x - lo.x, hi.z - lo.z) + 0.3f;
    groundRenderer.mesh = MakeEllipsoid("GroundDisc", {disc, 0.05f, disc}, 8, 64);
    groundRenderer.sharedMaterials.push_back(LitMaterial("GroundMaterial", Hex(0xB8F0A8)));

    constexpr float kFov = 30.0f;
    const float extent = 0.5f * std::max(hi.x - lo.x, hi.y - lo.y + 0.1f) * 1.18f;
    const float distance = extent / std::tan(0.5f * kFov * 3.14159265f / 180.0f);
    SceneObject& view = scene.CreateObject("Camera");
    view.GetTransform().SetPosition({0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y), lo.z - distance});
    auto& camera = view.AddComponent<Camera>();
    camera.fieldOfView = kFov;
    camera.nearClipPlane = 0.1f;
    camera.backgroundColor = ToRgbaF(Rgba32{0xE9, 0xF6, 0xFD, 255});
    for (int i = 0; i < 30; ++i) scene.TickWith(1.0 / 60.0);

    std::vector<Rgba32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(scene.Service<RenderDevice>().ReadFrame(pixels, width, height));
    size_t figure = 0;
    for (const Rgba32& p : pixels) figure += !(p.b > 240 && p.b > p.r + 10);
    EXPECT_GT(figure, pixels.size() / 6) << "the character fills too little of the picture";
    const std::string path = std::string(PicturesDir()) + "/" + level + ".png";
    EXPECT_TRUE(FrameCapture::WritePng(path, pixels, width, height)) << path;
    ++baked;
  }
  EXPECT_GT(baked, 0);
}

}  // namespace
}  // namespace dabble
