// One frame of a cast step in touch mode with the finger over a 20,000-triangle character: the
// step's whole per-frame handler (lag of the ray origin, ray cast, hit hook), beside the bare
// ray cast of the same ray through the collision world.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/pointer_event_data.h"
#include "game/casting/controller_cast.h"
#include "game/casting/path_follower.h"
#include "game/frame/level_master.h"
#include "game/base/camera_brain.h"
#include "game/steps/camera_object.h"
#include "game/base/ui_drag.h"
#include "tests/support/test_meshes.h"
#include "tests/game/casting/held_touch_delivery.h"
#include "tests/game/steps/step_view.h"

namespace dabble {
namespace {

class BenchCast final : public ControllerCast {
 public:
  using ControllerCast::HandleProcess;
  int hits = 0;
  int misses = 0;

 protected:
  void OnRayHit(const Ray&, const RayHit& hit) override {
    ++hits;
    benchmark::DoNotOptimize(hit.textureCoord);
  }
  void OnRayMiss(const Ray&, const RayHit&) override { ++misses; }
};

struct CastScene {
  CastScene() {
    scene.GetLog().ClearSinks();
    CameraBrain::ResetDefault();
    {
      Scene::CreationBatch batch(scene);
      CameraObject& camera = *test::BuildStepView(scene, {0, 0, -3}).stepCamera;

      SceneObject& character = scene.CreateObject("Character");
      character.SetLayer(3);
      mesh = test::MakeUvSphere(100, 101);  // 20,000 triangles
      character.AddComponent<MeshCollider>().SetSharedMesh(mesh);

      SceneObject& stepObject = scene.CreateObject("Step");
      step = &stepObject.AddComponent<BenchCast>();
      step->follower = &stepObject.AddComponent<PathFollower>();
      step->cam = &camera;
      step->targetLayer = 1u << 3;
      step->touchMove = true;
      // The press reaches the step through the game's relay, as in play.
      touch = test::AddHeldTouch(scene, *step).surface;
      level = &scene.CreateObject("Level").AddComponent<LevelMaster>();
    }
    step->Init(*level);
    step->Appear();
    scene.Tick();
    step->Execute();  // the view has arrived: processing
    PointerEventData press;
    press.position = Vec2(560, 990);  // a little off the screen's centre, over the sphere
    touch->OnPointerDown(press);
  }
  ~CastScene() { CameraBrain::ResetDefault(); }

  Scene scene;
  std::shared_ptr<Mesh> mesh;
  BenchCast* step = nullptr;
  UIDrag* touch = nullptr;
  LevelMaster* level = nullptr;
};

void BM_CastStepTouchFrame(benchmark::State& state) {
  CastScene s;
  if (s.step->State() != ControllerState::inProcess) state.SkipWithError("step not processing");
  for (auto _ : state) benchmark::DoNotOptimize(s.step->HandleProcess());
  if (s.step->misses != 0 || s.step->hits == 0) state.SkipWithError("the ray missed");
  state.counters["triangles"] = static_cast<double>(s.mesh->TriangleCount());
}
BENCHMARK(BM_CastStepTouchFrame);

// Baseline: the same ray straight through the collision world.
void BM_CastRayAlone(benchmark::State& state) {
  CastScene s;
  Physics& physics = s.scene.Service<Physics>();
  const Ray ray(s.step->rayCastPosition, Vec3(0, 0, 1));
  for (auto _ : state) {
    auto hit = physics.CastRay(ray, ControllerCast::kMaxRayDistance, 1u << 3);
    if (!hit) state.SkipWithError("the ray missed");
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_CastRayAlone);

}  // namespace
}  // namespace dabble
