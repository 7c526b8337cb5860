// The gallery's picture of the first level's character on the GLES device (SDL's offscreen
// driver; llvmpipe here) with the shipped game's multisampling: what it costs the main thread
// (drawing the 512 x 512 picture at the win, reading it back frames later, and both at once for
// comparison) and what the worker then spends (encoding the PNG, and encoding plus writing it
// into a gallery folder).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/content/shipped_game.h"
#include "bench/content/software_rasterizer_threads.h"
#include "engine/render/camera.h"
#include "engine/render/frame_capture.h"
#include "engine/render/gl_surface.h"
#include "engine/render/render_device.h"
#include "game/frame/character_picture.h"
#include "game/frame/gallery.h"
#include "game/frame/gallery_recorder.h"
#include "game/frame/level_manager.h"
#include "game/frame/level_master.h"
#include "tests/support/gles_device.h"

namespace dabble {
namespace {

// The shipped game on the GLES device, its first level loaded and drawn a few frames.
struct PictureRig {
  std::unique_ptr<GlSurface> surface;
  std::unique_ptr<Scene> scene;
  Camera* camera = nullptr;
  const Character* character = nullptr;
  std::string error;

  PictureRig() {
    ResetGameServices();
    bench::LeaveOneCoreToTheFrame();
    surface = GlSurface::Create({.width = 540, .height = 960, .offscreen = true}, &error);
    if (!surface) return;
    scene = std::make_unique<Scene>();
    if (!test::InstallGlesDevice(*scene, *surface, error)) return;
    if (!bench::BuildShippedGame(*scene, AppOptions{}, error)) return;
    scene->Tick(10);
    const LevelMaster* level = LevelManager::Default()->CurrentLevel();
    character = level ? level->Character() : nullptr;
    if (!character) error = "no level loaded";
    SceneObject& o = scene->CreateObject("Picture Camera");
    camera = &o.AddComponent<Camera>();
    camera->SetEnabled(false);
  }
  ~PictureRig() {
    scene.reset();  // the device needs the context until the end
    ResetGameServices();
  }
};

std::vector<Rgba32> Render(PictureRig& rig) {
  std::vector<Rgba32> pixels;
  const auto target =
      CharacterPicture::Draw(*rig.camera, *rig.character, {}, Gallery::kPictureSize);
  if (target) target->Read(pixels);
  return pixels;
}

std::string Label(PictureRig& rig) {
  const char* threads = std::getenv("LP_NUM_THREADS");
  return "512x512, " + std::to_string(rig.scene->Service<RenderDevice>().MultisampleSamples()) +
         "x multisampling, LP_NUM_THREADS " + std::string(threads ? threads : "?");
}

// The win's frame: the picture drawn (the commands handed to the driver), not waited for.
void BM_GalleryPictureDraw(benchmark::State& state) {
  PictureRig rig;
  if (!rig.error.empty()) return state.SkipWithError(rig.error.c_str());
  std::vector<Rgba32> pixels;
  for (auto _ : state) {
    const auto target =
        CharacterPicture::Draw(*rig.camera, *rig.character, {}, Gallery::kPictureSize);
    if (!target) return state.SkipWithError("no picture");
    state.PauseTiming();
    target->Read(pixels);  // done before the next
    state.ResumeTiming();
  }
  state.SetLabel(Label(rig));
}
BENCHMARK(BM_GalleryPictureDraw)->Iterations(50)->Unit(benchmark::kMillisecond);

// The resolve and the read frames later as the recorder makes them, with the game's own frames
// drawn in between.
void BM_GalleryPictureResolveAndReadFramesLater(benchmark::State& state) {
  PictureRig rig;
  if (!rig.error.empty()) return state.SkipWithError(rig.error.c_str());
  std::vector<Rgba32> pixels;
  for (auto _ : state) {
    state.PauseTiming();
    const auto target =
        CharacterPicture::Draw(*rig.camera, *rig.character, {}, Gallery::kPictureSize);
    if (!target) return state.SkipWithError("no picture");
    rig.scene->Tick(GalleryRecorder::kResolveFrames);
    state.ResumeTiming();
    target->Resolve();
    state.PauseTiming();
    rig.scene->Tick(GalleryRecorder::kReadFrames - GalleryRecorder::kResolveFrames);
    state.ResumeTiming();
    if (!target->Read(pixels)) return state.SkipWithError("no pixels");
  }
  state.SetLabel(Label(rig));
}
BENCHMARK(BM_GalleryPictureResolveAndReadFramesLater)->Iterations(50)->Unit(benchmark::kMillisecond);

// Both in one frame, for comparison: the read waits for the drawing.
void BM_GalleryPictureDrawAndReadAtOnce(benchmark::State& state) {
  PictureRig rig;
  if (!rig.error.empty()) return state.SkipWithError(rig.error.c_str());
  for (auto _ : state) {
    const std::vector<Rgba32> pixels = Render(rig);
    if (pixels.empty()) return state.SkipWithError("no picture");
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetLabel(Label(rig));
}
BENCHMARK(BM_GalleryPictureDrawAndReadAtOnce)->Unit(benchmark::kMillisecond);

void BM_GalleryPictureEncode(benchmark::State& state) {
  PictureRig rig;
  if (!rig.error.empty()) return state.SkipWithError(rig.error.c_str());
  const std::vector<Rgba32> pixels = Render(rig);
  if (pixels.empty()) return state.SkipWithError("no picture");
  for (auto _ : state) {
    std::string png;
    FrameCapture::EncodePng(pixels, Gallery::kPictureSize, Gallery::kPictureSize, png);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_GalleryPictureEncode)->Unit(benchmark::kMillisecond);

void BM_GalleryPictureEncodeAndWrite(benchmark::State& state) {
  PictureRig rig;
  if (!rig.error.empty()) return state.SkipWithError(rig.error.c_str());
  const std::vector<Rgba32> pixels = Render(rig);
  if (pixels.empty()) return state.SkipWithError("no picture");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("dabble_gallery_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  Gallery gallery(folder);
  for (auto _ : state) {
    std::string error;
    if (!gallery.Add(pixels, error)) return state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GalleryPictureEncodeAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
