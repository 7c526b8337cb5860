// The paint sandbox run headless through the player's input path (pointer script -> event
// system -> touch surface -> sandbox process -> paint step), with the step following a path.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "game/sandbox/sandbox_scene.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/platform/pointer_script.h"
#include "game/casting/point_path.h"
#include "game/frame/character.h"
#include "game/base/game_data.h"
#include "game/painting/controller_paint.h"
#include "game/base/camera_brain.h"

namespace dabble {
namespace {

const std::filesystem::path kHere = std::filesystem::path(__FILE__).parent_path();

class PaintSandboxE2E : public ::testing::Test {
 protected:
  PaintSandboxE2E() {
    CameraBrain::ResetDefault();
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {540, 960};
  }
  ~PaintSandboxE2E() override {
    CameraBrain::ResetDefault();
    GameData::ResetDefault();
  }

  Scene scene;
};

TEST_F(PaintSandboxE2E, AHeldFingerPaintsAlongThePathsProjectionAndNowhereElse) {
  PaintSandboxOptions options;
  options.path = {{-0.35f, 0.55f, -1.2f}, {0.0f, 0.95f, -1.2f}, {0.35f, 0.55f, -1.2f}};
  options.keyHelp = false;
  const PaintSandbox sandbox = BuildPaintSandbox(scene, options);
  auto parsed = PointerScript::Load(kHere / "hold_path.txt");
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  PointerScript& script = parsed.script;

  ControllerPaint& step = *sandbox.step.Get();
  int finishes = 0;
  step.OnFinish.Add([&finishes] { ++finishes; });
  for (int64_t frame = 0; frame < 320; ++frame) {
    script.PushFrame(frame, scene.GetInput());
    scene.Tick();
  }
  // The release came within the path's last 15 %: the follower completed the path and the
  // step finished (the sandbox then starts it again, which keeps the canvas active).
  EXPECT_EQ(finishes, 1);
  PaintCanvas& canvas = *sandbox.character.Get()->PaintCanvas();
  ASSERT_TRUE(canvas.HasCanvas());

  // The path's projection on the texture: rays along +Z from points on the path.
  const int size = canvas.canvasSize;
  const int w = canvas.ConvertPercentToPixel(step.radius);
  const PointPath& path = *sandbox.path.Get();
  std::vector<Vec2i> projection;
  for (int i = 0; i <= 400; ++i) {
    const Vec3 p = path.Evaluate(static_cast<float>(i) / 400.0f);
    const auto hit = scene.Service<Physics>().CastRay(Ray(p, {0, 0, 1}), 100.0f, step.targetLayer);
    ASSERT_TRUE(hit.has_value()) << i;
    projection.push_back(canvas.GetCanvasPixelCoord(hit->textureCoord));
  }

  // Compare the texture with the unpainted skin of a fresh sandbox.
  Scene fresh;
  fresh.GetLog().ClearSinks();
  const PaintSandbox unpainted = BuildPaintSandbox(fresh, options);
  fresh.Tick();
  const auto before = unpainted.character.Get()->PaintCanvas()->Canvas()->Pixels();
  const auto after = canvas.Canvas()->Pixels();
  ASSERT_EQ(before.size(), after.size());

  std::vector<bool> covered(projection.size(), false);
  int painted = 0, stray = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const size_t i = static_cast<size_t>(x + y * size);
      const Rgba32 a = before[i], b = after[i];
      if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
      ++painted;
      bool near = false;
      for (size_t k = 0; k < projection.size(); ++k) {
        const int dx = x - projection[k].x, dy = y - projection[k].y;
        const int d2 = dx * dx + dy * dy;
        if (d2 <= (w + 1) * (w + 1)) near = true;
        if (d2 <= (w / 2) * (w / 2)) covered[k] = true;
      }
      stray += !near;
    }
  }
  EXPECT_GT(painted, 2000);
  EXPECT_EQ(stray, 0) << "painted pixels away from the path's projection";
  // The stroke runs the whole path: every projected point has paint at its centre.
  for (size_t k = 0; k < projection.size(); ++k) {
    EXPECT_TRUE(covered[k]) << "no paint at path fraction " << static_cast<float>(k) / 400.0f;
  }
}

}  // namespace
}  // namespace dabble
