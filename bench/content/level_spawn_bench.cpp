// What loading a level costs once its template is read: the first copy builds the character
// (meshes, canvas) and makes its paint textures; a replay of the same level copies the cached
// tree and reuses the textures. Both run the copy's first frame, where the canvas makes its
// own texture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/registry/component_types.h"
#include "game/characters/characters.h"
#include "game/characters/level_types.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"

namespace dabble {
namespace {

const std::filesystem::path kGame =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "game";

SceneTypes LevelTypes() {
  SceneTypes types = ContentSceneTypes();
  RegisterGameLevelTypes(types);
  return types;
}

struct LevelScene {
  explicit LevelScene(const SceneTypes& types) : loader(types, kGame) {
    scene.GetLog().ClearSinks();
    scene.SetClock(std::make_unique<FixedClock>(1.0 / 60.0));
    level = loader.LoadTemplate(scene, "levels/cat.json");
  }
  void Play() {
    SceneObject* copy = scene.Copy(level);
    scene.TickWith(1.0 / 60.0);
    benchmark::DoNotOptimize(copy);
    scene.DestroyNow(copy);
  }
  Scene scene;
  SceneLoader loader;
  SceneObject* level = nullptr;
};

// Each iteration a fresh scene: nothing is cached (the template read is outside the timing).
void BM_LevelFirstLoad(benchmark::State& state) {
  const SceneTypes types = LevelTypes();
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<LevelScene>(types);
    state.ResumeTiming();
    scene->Play();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelFirstLoad)->Unit(benchmark::kMillisecond);

void BM_LevelReplay(benchmark::State& state) {
  const SceneTypes types = LevelTypes();
  LevelScene scene(types);
  scene.Play();  // fills the cache
  for (auto _ : state) scene.Play();
}
BENCHMARK(BM_LevelReplay)->Unit(benchmark::kMillisecond);

// The two parts of a first load: preparing the cat (meshes, collision tree, skin and level
// textures, the part that may run ahead on a worker) and building its objects from that.
void BM_PrepareCat(benchmark::State& state) {
  for (auto _ : state) {
    PreparedCharacter prepared = PrepareCat(CharacterSettings{});
    benchmark::DoNotOptimize(prepared);
  }
}
BENCHMARK(BM_PrepareCat)->Unit(benchmark::kMillisecond);

void BM_BuildCatCharacter(benchmark::State& state) {
  Scene scene;
  scene.GetLog().ClearSinks();
  const PreparedCharacter prepared = PrepareCat(CharacterSettings{});
  for (auto _ : state) {
    SceneObject& holder = scene.CreateTemplate("Holder");
    BuildCat(scene, &holder, CharacterSettings{}, prepared);
    scene.DestroyNow(&holder);
  }
}
BENCHMARK(BM_BuildCatCharacter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
