// Texture uploads (dirty rectangle versus whole texture; bytes_per_frame are the bytes passed to
// the driver) and an offscreen frame on the GLES device. Both fall back to the null device, saying so in the label, where no context exists.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/gl_surface.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "tests/support/gles_device.h"

namespace dabble {
namespace {

constexpr int kCanvas = 1024;
// A stamp covers 76 x 76 = 5,776 of the canvas's 1,048,576 pixels, about 0.55%.
constexpr int kStamp = 76;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A scene on the GLES offscreen device when one can be made.
struct Rig {
  std::unique_ptr<GlSurface> surface;
  std::unique_ptr<Scene> scene;
  bool gles = false;

  Rig() {
    std::string error;
    surface = GlSurface::Create({.width = kWidth, .height = kHeight, .offscreen = true}, &error);
    scene = std::make_unique<Scene>();
    scene->GetLog().ClearSinks();
    scene->GetScreen() = {kWidth, kHeight};
    // The && keeps a null surface from being dereferenced. When either step fails, gles stays
    // false and the benchmark still runs, with the label telling the two cases apart.
    gles = surface && test::InstallGlesDevice(*scene, *surface, error);
  }
  ~Rig() { scene.reset(); }  // the device goes before its context
};

// Writes a kStamp square row by row with no clipping, so x0 and y0 must lie in 0..kCanvas - kStamp
// and the texture must be kCanvas wide. The caller marks the changed area itself.
void Stamp(Texture2D& texture, int x0, int y0, Rgba32 color) {
  auto pixels = texture.MutablePixels();
  for (int y = y0; y < y0 + kStamp; ++y) {
    for (int x = x0; x < x0 + kStamp; ++x) pixels[static_cast<size_t>(x + y * kCanvas)] = color;
  }
}

// One stamp changed per frame, then Upload(); `whole` marks the whole texture instead of the
// stamp's rectangle (what an upload without dirty tracking sends).
void UploadStamp(benchmark::State& state, bool whole) {
  Rig rig;
  RenderDevice& device = rig.scene->Service<RenderDevice>();
  auto canvas = std::make_shared<Texture2D>(kCanvas, kCanvas);
  canvas->Fill({255, 255, 255, 255});
  canvas->Upload();
  device.SyncTexture(canvas);
  uint64_t bytes = 0;
  uint64_t frames = 0;
  int i = 0;
  for (auto _ : state) {
    const int x = (i * 97) % (kCanvas - kStamp), y = (i * 61) % (kCanvas - kStamp);
    ++i;
    Stamp(*canvas, x, y, {static_cast<uint8_t>(i), 0, 0, 255});
    canvas->MarkDirty(whole ? canvas->Bounds() : RectInt{x, y, kStamp, kStamp});
    canvas->Upload();
    bytes += device.SyncTexture(canvas);
    ++frames;
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
  // What the texture ring's copies caught up on GPU-side instead (a copy, not a send).
  state.counters["gpu_copied_per_frame"] =
      static_cast<double>(device.Stats().copiedBytes) / static_cast<double>(frames);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetLabel(rig.gles ? "GLES offscreen" : "null device (no GL context)");
}

void BM_UploadDirtyRect(benchmark::State& state) { UploadStamp(state, false); }
void BM_UploadWholeTexture(benchmark::State& state) { UploadStamp(state, true); }
BENCHMARK(BM_UploadDirtyRect);
BENCHMARK(BM_UploadWholeTexture);

// 200 quads of UI through the device's 2D batch path.
class QuadPanel final : public Component, public OverlayDrawer {
 public:
  std::shared_ptr<Texture2D> texture;
  void DrawOverlay(QuadBatch2D& batch) override {
    for (int i = 0; i < 200; ++i) {
      // Ten columns 54 apart and twenty rows 48 apart span the 540 x 960 screen. Quad 37 lands at
      // x = 7 * 54 = 378, y = 3 * 48 = 144.
      const float x = static_cast<float>((i % 10) * 54), y = static_cast<float>((i / 10) * 48);
      // Quads 0, 4, 8 and so on pass no texture, so 50 of the 200 are untextured and mixed in
      // among the textured ones.
      batch.AddQuad(i % 4 == 0 ? nullptr : texture, {x, y}, {x + 50, y + 44}, {0, 0, 1, 1},
                    {1, 1, 1, 0.8f});
    }
  }

 protected:
  void OnCreate() override { GetScene().Service<RenderWorld>().AddOverlay(*this); }
};

// Builds a unit square centred on the origin from n x n cells, two triangles each. n must be
// positive because the coordinates are divided by it; n = 16 gives 17 * 17 = 289 vertices.
std::shared_ptr<Mesh> Grid(int n) {
  auto mesh = std::make_shared<Mesh>();
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      // Neighbouring vertices alternate between z = 0 and 0.1, which makes the surface bumpy,
      // while the normals stay those of a flat sheet.
      mesh->positions.push_back({u - 0.5f, v - 0.5f, 0.1f * ((x + y) % 2)});
      mesh->normals.push_back({0, 0, -1});
      mesh->uvs.push_back({u, v});
    }
  }
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // A row holds n + 1 vertices, so c sits directly above a. With n = 16, cell (2, 1) has a =
      // 19, b = 20, c = 36, d = 37.
      const uint32_t a = static_cast<uint32_t>(x + y * (n + 1)), b = a + 1,
                     c = a + static_cast<uint32_t>(n + 1), d = c + 1;
      // Both triangles share the diagonal a-d and wind the same way; reversing just one would make
      // the two halves face opposite sides.
      mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
    }
  }
  return mesh;
}

void BM_OffscreenFrame20Meshes200Quads(benchmark::State& state) {
  Rig rig;
  Scene& scene = *rig.scene;
  scene.CreateObject("Camera").GetTransform().SetPosition({0, 0, -10});
  // Root(0) relies on the camera being the first root object created in this scene.
  scene.Root(0).AddComponent<Camera>();
  auto texture = std::make_shared<Texture2D>(256, 256);
  texture->Fill({200, 150, 100, 255});
  texture->Upload();
  auto material = std::make_shared<Material>(Shader::Lit, "Prop");
  material->SetTexture("_MainTex", texture);
  auto mesh = Grid(16);  // 512 triangles
  for (int i = 0; i < 20; ++i) {
    SceneObject& prop = scene.CreateObject("Prop " + std::to_string(i));
    // Four columns and five rows, 1.5 apart and centred on the origin: prop 6 goes to x = 0.75, y
    // = -1.5.
    prop.GetTransform().SetPosition({(i % 4) * 1.5f - 2.25f, (i / 4) * 1.5f - 3.0f, 0});
    auto& renderer = prop.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.sharedMaterials = {material};
  }
  auto ui = std::make_shared<Texture2D>(64, 64);
  ui->Fill({255, 255, 255, 200});
  ui->Upload();
  // DrawOverlay reads the texture when it draws, so setting it after AddComponent is early enough
  // for the first Tick.
  scene.CreateObject("Canvas").AddComponent<QuadPanel>().texture = ui;
  scene.Tick();  // first uploads
  for (auto _ : state) scene.Tick();
  // This is the count of the last frame, not a sum or an average over the run.
  state.counters["draw_calls"] =
      static_cast<double>(scene.Service<RenderDevice>().Stats().lastFrameDrawCalls);
  state.SetLabel(rig.gles ? "GLES offscreen, 540x960, UI as 200 quads of the 2D batch path"
                          : "null device (no GL context)");
}
BENCHMARK(BM_OffscreenFrame20Meshes200Quads)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace dabble
