// The paint sandbox's scene file: it loads without problems, saves back to its own text, and
// the scripted stroke paints exactly the canvas bytes the C++-built sandbox paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/frame/canvas_report.h"
#include "game/registry/component_types.h"
#include "game/sandbox/sandbox_scene.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/platform/pointer_script.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_writer.h"
#include "game/base/camera_brain.h"
#include "game/base/game_data.h"
#include "game/frame/character.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

// Checks that a scene loaded from scene.json and one assembled by code behave alike. One test
// replays the same recorded pointer input in both and compares the resulting canvas pixels; the
// other loads the file, writes it out again and compares text. The fixture resets the shared
// camera and game data defaults around each test and fixes screen size and clock. Input files are
// located by climbing from this source file, tests/content/ up to the root, so the source tree
// must be present at run time.
const std::filesystem::path kRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
const std::filesystem::path kSandbox = kRoot / "content" / "sandbox";

class SandboxSceneFile : public ::testing::Test {
 protected:
  SandboxSceneFile() { Reset(); }
  ~SandboxSceneFile() override { Reset(); }
  static void Reset() {
    CameraBrain::ResetDefault();
    GameData::ResetDefault();
  }
  // Fixes what could differ between two runs: the screen size the pointer input lands on and the
  // time step. Call it before the first Tick.
  static void Prepare(Scene& scene) {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {540, 960};
    scene.SetClock(std::make_unique<FixedClock>(0.0166667));
  }
  // Stops at the first root that holds a Character, even if that one's canvas is null; gives null
  // when no root has one.
  static const PaintCanvas* FindCanvas(const Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i) {
      if (auto* c = scene.Root(i).GetComponentInChildren<Character>()) return c->PaintCanvas();
    }
    return nullptr;
  }
  // The canvas texture after the e2e stroke script, as the app runs it (180 frames).
  static std::vector<Rgba32> Stroke(Scene& scene) {
    auto parsed = PointerScript::Load(kRoot / "tests" / "e2e" / "stroke.txt");
    EXPECT_TRUE(parsed.Ok()) << parsed.error;
    for (int64_t frame = 0; frame < 180; ++frame) {
      // Input goes in before the Tick of the same frame; 180 ticks of 0.0166667 s make about 3 s.
      parsed.script.PushFrame(frame, scene.GetInput());
      scene.Tick();
    }
    const PaintCanvas* canvas = FindCanvas(scene);
    EXPECT_NE(canvas, nullptr);
    if (!canvas || !canvas->Canvas()) return {};
    const auto pixels = canvas->Canvas()->Pixels();
    // Copies the pixels, because the callers destroy the scene before they compare.
    return {pixels.begin(), pixels.end()};
  }

  SceneTypes types = ContentSceneTypes();
};

TEST_F(SandboxSceneFile, TheStrokePaintsTheSameBytesAsTheSandboxBuiltInCode) {
  std::vector<Rgba32> inCode;
  {
    Scene scene;
    Prepare(scene);
    BuildPaintSandboxScene(scene);
    inCode = Stroke(scene);
  }
  // Drops the defaults left by the first scene, so the second starts from the same state.
  Reset();
  std::vector<Rgba32> fromFile;
  {
    Scene scene;
    Prepare(scene);
    SceneLoader loader(types, kSandbox);
    loader.LoadAssetFiles();
    loader.LoadScene(scene, "scene.json");
    ASSERT_TRUE(loader.Problems().Empty()) << loader.Problems().Format();
    fromFile = Stroke(scene);
  }
  // Stroke returns an empty vector on failure, and two empty ones would compare equal; requiring
  // 1,048,576 pixels rules that out.
  ASSERT_EQ(inCode.size(), size_t{1024} * 1024);
  ASSERT_EQ(fromFile.size(), inCode.size());
  EXPECT_TRUE(fromFile == inCode);
  EXPECT_EQ(CanvasChecksum(fromFile), CanvasChecksum(inCode));
  // The stroke did paint: the check is not one of two untouched skins.
  size_t differing = 0;
  Scene fresh;
  Prepare(fresh);
  BuildPaintSandboxScene(fresh);
  fresh.Tick();
  const PaintCanvas* canvas = FindCanvas(fresh);
  ASSERT_TRUE(canvas && canvas->Canvas());
  const auto skin = canvas->Canvas()->Pixels();
  for (size_t i = 0; i < skin.size(); ++i) differing += !(skin[i] == fromFile[i]);
  EXPECT_GT(differing, 10000u);
}

TEST_F(SandboxSceneFile, SavesBackToItsOwnText) {
  SceneLoader loader(types, kSandbox);
  loader.LoadAssetFiles();
  Scene scene;
  scene.GetLog().ClearSinks();
  const auto roots = loader.LoadScene(scene, "scene.json", true);
  ASSERT_TRUE(loader.Problems().Empty()) << loader.Problems().Format();
  SceneProblems problems;
  const std::string saved = WriteScene(roots, loader, "scene.json", problems);
  EXPECT_TRUE(problems.Empty()) << problems.Format();
  // Binary mode keeps line endings untranslated, so the comparison is byte for byte.
  std::ifstream in(kSandbox / "scene.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(saved, text.str());
}

// The sandbox passes its content check without a warning, and F still fills the canvas with the
// brush colour as it finishes the step (the step does not fill by itself: it draws freely).
TEST_F(SandboxSceneFile, StartsWithoutWarningsAndTheFinishKeyFillsTheCanvas) {
  SceneLoader loader(types, kSandbox);
  loader.LoadAssetFiles();
  Scene scene;
  Prepare(scene);
  loader.LoadScene(scene, "scene.json");
  ASSERT_TRUE(loader.Problems().Empty()) << loader.Problems().Format();
  const ValidationReport report = ValidateScene(scene);
  EXPECT_TRUE(report.Issues().empty()) << report.Text();
  for (int frame = 0; frame < 60; ++frame) scene.Tick();
  scene.GetInput().PushKey('f');
  scene.Tick();
  const PaintCanvas* canvas = FindCanvas(scene);
  ASSERT_TRUE(canvas && canvas->Canvas());
  const auto pixels = canvas->Canvas()->Pixels();
  const Rgba32 brush = canvas->color;
  const size_t filled = static_cast<size_t>(
      std::count_if(pixels.begin(), pixels.end(), [&](const Rgba32& p) { return p == brush; }));
  EXPECT_EQ(filled, pixels.size()) << "the canvas was not filled with the brush colour";
}

}  // namespace
}  // namespace dabble
