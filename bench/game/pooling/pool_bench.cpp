// The reason the pool exists: handing out a parked effect beside copying the effect's template
// afresh (the pool's own copy path), in batches of 16 and 256 effects. With starts:1 both also
// start the effect's actions and show animation, work that is the same either way; starts:0
// leaves it out, so only the hand-out and the copy are compared. And one whole frame of a scene
// with 200 handed-out effects running their actions: particles, a rising text that fades and
// looks at the camera, a show animation.
//
// The hand-out and copy benchmarks time each batch by hand with the steady clock and leave the
// returns and the frame between batches out. Pausing the benchmark's timers instead reads the
// process CPU clock through system calls at a cost of about 0.4 us per batch, which lands in the
// figure: as much as handing out a dozen parked effects.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/world_label.h"
#include "game/base/camera_brain.h"
#include "game/pooling/effect_dynamic_animated.h"
#include "game/pooling/effect_dynamic_look_at_camera_action.h"
#include "game/pooling/effect_dynamic_particle_action.h"
#include "game/pooling/effect_dynamic_scale_animation.h"
#include "game/pooling/effect_dynamic_simple_move_action.h"
#include "game/pooling/effect_dynamic_text_fade_action.h"
#include "game/pooling/pool_manager.h"

namespace dabble {
namespace {

struct EffectScene {
  // startsActions: the effect starts its actions and its show when handed out; without, only
  // the hand-out itself (or the copy) is measured.
  explicit EffectScene(bool startsActions = true) {
    PoolManager::ResetDefault();
    CameraBrain::ResetDefault();
    scene.GetLog().ClearSinks();
    Scene::CreationBatch batch(scene);
    SceneObject& view = scene.CreateObject("Main Camera");
    view.GetTransform().SetPosition({0, 0, -5});
    auto& brain = view.AddComponent<CameraBrain>();
    brain.cam = view.AddComponent<Camera>();
    manager = &scene.CreateObject("Pools").AddComponent<PoolManager>();

    SceneObject& root = scene.CreateTemplate("Splash");
    effect = &root.AddComponent<EffectDynamicAnimated>();
    effect->timeToPush = 1e9f;  // stays out for the whole run
    effect->actionOnPool = startsActions;
    auto& scale = root.AddComponent<EffectDynamicScaleAnimation>();
    if (startsActions) effect->anim = scale;
    SceneObject& sparks = scene.CreateObject("Sparks", &root);
    auto& particles = sparks.AddComponent<ParticleSystem>();
    particles.playOnAwake = false;
    particles.rateOverTime = 20;
    particles.startLifetimeMin = particles.startLifetimeMax = 0.5f;
    auto& particleAction = sparks.AddComponent<EffectDynamicParticleAction>();
    particleAction.particle = particles;
    SceneObject& text = scene.CreateObject("Text", &root);
    auto& label = text.AddComponent<WorldLabel>();
    label.text = "+1";
    auto& fade = text.AddComponent<EffectDynamicTextFadeAction>();
    fade.text = label;
    fade.fadeCurve = std::make_shared<Curve>(Curve::Linear(0, 1, 1, 0));
    auto& move = text.AddComponent<EffectDynamicSimpleMoveAction>();
    auto& look = text.AddComponent<EffectDynamicLookAtCameraAction>();
    effect->actions = {particleAction, fade, move, look};
  }
  ~EffectScene() {
    PoolManager::ResetDefault();
    CameraBrain::ResetDefault();
  }

  PoolManager::Pool& Pool() {
    if (!manager->FindPool(effect->PoolTag())) manager->AddPool(effect);
    return *manager->FindPool(effect->PoolTag());
  }

  Scene scene;
  PoolManager* manager = nullptr;
  EffectDynamicAnimated* effect = nullptr;
};

// Runs `batch` once per iteration and times it alone; `between` runs untimed after it.
template <class Batch, class Between>
void TimeEachBatch(benchmark::State& state, Batch batch, Between between) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    batch();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    between();
  }
}

void BM_PopParkedEffect(benchmark::State& state) {
  const int kBatch = static_cast<int>(state.range(0));
  EffectScene s(state.range(1) != 0);
  PoolManager::Pool& pool = s.Pool();
  std::vector<PoolManager::IPoolObject*> out(static_cast<size_t>(kBatch));
  for (auto& o : out) o = pool.CreatePoolObject({}, IdentityRotation());
  for (auto* o : out) pool.Push(*o);
  TimeEachBatch(
      state,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          out[static_cast<size_t>(i)] =
              s.manager->Pop(s.effect, {0.01f * i, 0, 0}, IdentityRotation(), false);
        }
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        for (auto* o : out) pool.Push(*o);
        s.scene.TickWith(1.0 / 60.0);  // tweens of the shows end when their targets are parked
      });
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PopParkedEffect)
    ->ArgsProduct({{16, 256}, {0, 1}})
    ->ArgNames({"batch", "starts"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CopyEffectTemplate(benchmark::State& state) {
  const int kBatch = static_cast<int>(state.range(0));
  EffectScene s(state.range(1) != 0);
  PoolManager::Pool& pool = s.Pool();
  std::vector<PoolManager::IPoolObject*> out(static_cast<size_t>(kBatch));
  TimeEachBatch(
      state,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          out[static_cast<size_t>(i)] =
              pool.CreatePoolObject({0.01f * i, 0, 0}, IdentityRotation());
        }
        benchmark::DoNotOptimize(out.data());
      },
      [&] {
        for (auto* o : out) s.scene.DestroyNow(&o->SceneObject());
        s.scene.TickWith(1.0 / 60.0);  // frees the destroyed copies
      });
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_CopyEffectTemplate)
    ->ArgsProduct({{16, 256}, {0, 1}})
    ->ArgNames({"batch", "starts"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FrameWith200LiveEffects(benchmark::State& state) {
  EffectScene s;
  for (int i = 0; i < 200; ++i) {
    s.manager->Pop(s.effect, {0.05f * (i % 20), 0.05f * (i / 20), 0}, IdentityRotation(), true);
  }
  for (int i = 0; i < 120; ++i) s.scene.TickWith(1.0 / 60.0);  // particles at their steady count
  for (auto _ : state) s.scene.TickWith(1.0 / 60.0);
}
BENCHMARK(BM_FrameWith200LiveEffects)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace dabble
