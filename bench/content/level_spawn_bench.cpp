// What loading a level costs once its template is read: the first copy builds the character
// (meshes, canvas) and makes its paint textures; a replay of the same level copies the cached
// tree and reuses the textures. Both run the copy's first frame, where the canvas makes its
// own texture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/registry/component_types.h"
#include "tools/character_export/builders/characters.h"
#include "game/characters/character_from_model.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"
#include "game/characters/level_types.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/platform/allocator_arena.h"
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

// The two parts of a first load, made by the cat's builder (the baseline the model is held to):
// preparing the cat (meshes, collision tree, skin and level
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

// The same from the cat's model, as the game does it, beside the builder above: reading the
// .glb and the level textures' headers (at start-up, in the game) and preparing (decoding the
// skin and the level textures the cat's levels use, the collision tree), then building the
// objects.
CharacterSource CatModel() {
  CharacterSource source;
  std::vector<std::string> problems;
  source.model = GltfModel::Load(kGame / "characters/cat.glb", problems);
  std::string error;
  source.pattern = EncodedImage::FromFile(kGame / "characters/cat_pattern.png", error);
  source.pattern2 = EncodedImage::FromFile(kGame / "characters/cat_pattern2.png", error);
  return source;
}

// Reading the cat's model alone: what start-up pays for each character.
void BM_LoadCatModel(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> problems;
    auto model = GltfModel::Load(kGame / "characters/cat.glb", problems);
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_LoadCatModel)->Unit(benchmark::kMillisecond);

// Argument 1: with the character cache's second worker building the tree, as the game
// prepares; 0: all on one thread.
void BM_PrepareCatFromModel(benchmark::State& state) {
  UseOneAllocatorArena();  // as the app's main does
  KeepLargeBlocksForReuse();
  Worker helper;
  Worker* const tree = state.range(0) ? &helper : nullptr;
  for (auto _ : state) {
    const CharacterSource source = CatModel();
    PreparedCharacter prepared = PrepareCharacter(source, CharacterSettings{}, tree);
    benchmark::DoNotOptimize(prepared);
  }
}
BENCHMARK(BM_PrepareCatFromModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildCatCharacterFromModel(benchmark::State& state) {
  Scene scene;
  scene.GetLog().ClearSinks();
  const CharacterSource source = CatModel();
  const PreparedCharacter prepared = PrepareCharacter(source, CharacterSettings{});
  for (auto _ : state) {
    SceneObject& holder = scene.CreateTemplate("Holder");
    BuildCharacter(scene, &holder, source, CharacterSettings{}, prepared);
    scene.DestroyNow(&holder);
  }
}
BENCHMARK(BM_BuildCatCharacterFromModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dabble
