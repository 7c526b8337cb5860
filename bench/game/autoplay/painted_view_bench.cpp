// The run report's share of a step's paint in view (PaintedShareInView), once per paint step
// as it ends, beside the plain version that projects every texel: a 4,600-triangle figure on a
// 1024 x 1024 canvas filling most of a portrait view with its sides cut by the screen's edges.
// Argument 0: the texels a stroke changed (a band, about a tenth of the canvas), as for
// "inView"; 1: every texel with the facing rule, as for "regionInView".
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/autoplay/painted_view.h"
#include "tests/support/painted_view_reference.h"
#include "tests/support/test_meshes.h"

namespace dabble {
namespace {

constexpr int kCanvas = 1024;

struct ViewScene {
  ViewScene() {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {540, 960};
    SceneObject& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition({0.4f, 0.2f, -2.6f});
    camera = &eye.AddComponent<Camera>();
    SceneObject& body = scene.CreateObject("Figure");
    body.GetTransform().SetRotation(Euler({0, 30, 0}));
    renderer = &body.AddComponent<MeshRenderer>();
    renderer->mesh = test::MakeUvSphere(64, 37);
    for (const glm::vec3& p : renderer->mesh->positions)
      renderer->mesh->normals.push_back(glm::normalize(p));
  }
  Scene scene;
  Camera* camera = nullptr;
  MeshRenderer* renderer = nullptr;
};

std::vector<uint8_t> Texels(bool all) {
  std::vector<uint8_t> texels(kCanvas * kCanvas, all ? 1 : 0);
  if (!all) {
    std::fill(texels.begin() + kCanvas * 450, texels.begin() + kCanvas * 550, uint8_t{1});
  }
  return texels;
}

template <bool kPlain>
void BM_PaintedShareInView(benchmark::State& state) {
  ViewScene s;
  const bool region = state.range(0) != 0;
  const std::vector<uint8_t> texels = Texels(region);
  for (auto _ : state) {
    const auto share =
        kPlain ? PaintedShareInViewReference(*s.renderer, kCanvas, texels, *s.camera, 0.02f, region)
               : PaintedShareInView(*s.renderer->mesh, MeshView::Of(*s.renderer, *s.camera),
                                    kCanvas, texels, 0.02f, region);
    benchmark::DoNotOptimize(share);
  }
  const auto share = PaintedShareInView(*s.renderer->mesh, MeshView::Of(*s.renderer, *s.camera),
                                        kCanvas, texels, 0.02f, region);
  state.counters["share"] = share.value_or(-1.0f);
}
BENCHMARK(BM_PaintedShareInView<false>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintedShareInView<true>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
