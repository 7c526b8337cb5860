// The recorder at a win on the null device (which draws nothing, so the picture is the canvas):
// the picture is written on the worker and taken a fixed number of frames after the win, and a
// picture on its way when the recorder goes is still written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/frame/gallery.h"
#include "game/frame/gallery_recorder.h"
#include "game/painting/paint_canvas.h"
#include "tests/game/frame/level_fixture.h"

namespace dabble::test {
namespace {

class GalleryRecorderTest : public LevelFixture {
 protected:
  GalleryRecorderTest() {
    folder = std::filesystem::temp_directory_path() /
             ("dabble_recorder_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    store().SetFolder(folder);
    LevelTemplate& t = AddTemplate(1);
    SceneObject& figure = t.master->Character()->Owner();
    PaintCanvas& paint = figure.AddComponent<PaintCanvas>();
    paint.canvasSize = 64;
    paint.intColor = {50, 100, 200, 255};
    t.master->Character()->paintCanvas = &paint;
    AddManager();
    recorder = &scene.CreateObject("Gallery").AddComponent<GalleryRecorder>();
    scene.Tick();
  }
  ~GalleryRecorderTest() override { std::filesystem::remove_all(folder); }

  // Plays the level to its win; the canvas it ended with, as a picture.
  std::vector<Rgba32> Win() {
    LevelManager& m = *LevelManager::Default();
    m.StartLevel();
    LevelMaster& level = *m.CurrentLevel();
    scene.Tick();  // the canvas is made at the level's first frame
    const std::shared_ptr<Texture2D>& made = level.Character()->PaintCanvas()->Canvas();
    EXPECT_TRUE(made);
    if (!made) return {};
    made->SetPixel(3, 60, {255, 0, 0, 255});
    for (int i = 0; i < 600 && level.State() == LevelState::process; ++i) scene.Tick();
    EXPECT_EQ(level.State(), LevelState::win);
    Texture2D& canvas = *level.Character()->PaintCanvas()->Canvas();
    EXPECT_EQ(canvas.GetPixel(0, 0), (Rgba32{50, 100, 200, 255}));
    return Gallery::Scale(canvas.Pixels(), canvas.Width(), Gallery::kPictureSize);
  }

  std::vector<Rgba32> Kept() const {
    const auto pictures = Gallery(folder / "gallery").Pictures();
    std::vector<Rgba32> pixels;
    std::string error;
    EXPECT_EQ(pictures.size(), 1u);
    if (!pictures.empty()) {
      EXPECT_TRUE(Gallery::Read(pictures.front(), pixels, error)) << error;
    }
    return pixels;
  }

  std::filesystem::path folder;
  GalleryRecorder* recorder = nullptr;
};

TEST_F(GalleryRecorderTest, TheCanvasIsKeptAFixedNumberOfFramesAfterTheWin) {
  std::vector<std::string> kept;
  recorder->OnKept.Add(recorder, [&kept](const std::string& name) { kept.push_back(name); });
  const std::vector<Rgba32> canvas = Win();
  scene.Tick(GalleryRecorder::kCollectFrames - 1);
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(recorder->Written(), 0);
  scene.Tick();
  EXPECT_EQ(kept, std::vector<std::string>{"painting-1.png"});
  EXPECT_EQ(recorder->Written(), 1);
  EXPECT_EQ(recorder->LastPicture().filename(), "painting-1.png");
  EXPECT_TRUE(Kept() == canvas);
}

TEST_F(GalleryRecorderTest, APictureOnItsWayWhenTheRecorderGoesIsStillWritten) {
  const std::vector<Rgba32> canvas = Win();
  scene.DestroyNow(&recorder->Owner());
  EXPECT_TRUE(Kept() == canvas);
}

}  // namespace
}  // namespace dabble::test
