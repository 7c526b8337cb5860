// The character cache's look-ahead: a spawn from a prefetched preparation gives the character a
// spawn that prepares it there and then gives, to the byte; a prefetch of another character or
// other settings is left alone or replaced, never used for the wrong spawn; and a scene can go
// while a preparation is still running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/characters/level_character_cache.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"
#include <filesystem>
#include <map>
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/frame/character.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

// The shipped character of that name, from its model and every level texture it has.
const CharacterSource& Entry(const std::string& name) {
  // Each character is read from disk once and then shared by the tests. Map entries stay put when
  // others are added, so references handed out earlier remain valid, and the static lifetime lets
  // a source outlast any scene using it.
  static std::map<std::string, CharacterSource> loaded;
  CharacterSource& source = loaded[name];
  if (source.model) return source;
  // Three steps up from this source file, past tests/content and tests, reach the root that holds
  // the content folder. Moving the file to another depth means changing the count.
  const std::filesystem::path folder =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" /
      "game" / "characters";
  std::string stem = name;
  // Lowers the first letter alone, so "Pebble" gives pebble.glb and pebble_pattern.png. The name
  // must begin with a capital A to Z.
  stem[0] = static_cast<char>(stem[0] - 'A' + 'a');
  std::vector<std::string> problems;
  source.model = GltfModel::Load(folder / (stem + ".glb"), problems);
  EXPECT_TRUE(source.model) << name;
  // A layer with no file gives null, which is how a character without that texture is described.
  const auto image = [&](const char* layer) {
    std::string error;
    const auto path = folder / (stem + "_" + layer + ".png");
    return std::filesystem::exists(path) ? EncodedImage::FromFile(path, error) : nullptr;
  };
  source.pattern = image("pattern");
  source.pattern2 = image("pattern2");
  source.stencil = image("stencil");
  source.overlay = image("overlay");
  source.stencil2 = image("stencil2");
  if (name == "Pebble") source.canvasColor = {245, 230, 205, 255};
  return source;
}

// The levels' settings: models hold their textures at the levels' canvas size.
CharacterSettings LevelSettings() { return CharacterSettings{}; }

// A missing texture becomes an empty list, so two missing ones compare equal and empty() tells
// whether one was made.
std::vector<Rgba32> PixelsOf(const std::shared_ptr<Texture2D>& texture) {
  return texture ? texture->GetPixels32() : std::vector<Rgba32>{};
}

// What a spawned character shows and is hit by, after its first frame.
struct Look {
  std::vector<Rgba32> skin, canvas, pattern, pattern2, stencil, overlay;
  std::vector<Vec3> hitPositions;
  std::vector<std::string> names;
  std::vector<glm::mat4> placements;

  // Compares every member exactly, so a field added to this struct joins the comparison by itself.
  bool operator==(const Look&) const = default;
};

// Visits a parent before its children and adds to both lists at each step, so a name and a
// placement at the same index belong to the same object. A change in child order therefore counts
// as a difference.
void Collect(const Transform& t, Look& look) {
  look.names.push_back(t.Owner().Name());
  look.placements.push_back(t.LocalToWorld());
  for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.GetChild(i), look);
}

Look LookOf(Scene& scene, Character& character, const LevelCharacterCache& cache) {
  scene.TickWith(1.0 / 60.0);
  Look look;
  PaintCanvas& canvas = *character.PaintCanvas();
  look.skin = PixelsOf(canvas.targetRenderer.Get()->sharedMaterials[0]->GetTexture("_MainTex"));
  look.canvas = PixelsOf(canvas.Canvas());
  // The layers are read from the cache and not from the character, so call this while that
  // character is the cache's latest spawn.
  look.pattern = PixelsOf(cache.Paint().pattern);
  look.pattern2 = PixelsOf(cache.Paint().pattern2);
  look.stencil = PixelsOf(cache.Paint().stencil);
  look.overlay = PixelsOf(cache.Paint().overlay);
  // The cast is to a reference, so a collider of another type throws instead of giving an empty
  // list.
  look.hitPositions = dynamic_cast<MeshCollider&>(*character.Collider()).Positions();
  Collect(character.GetTransform(), look);
  return look;
}

// A scene with its own cache, so the build counters start fresh in each one. The scene is declared
// before the parent because the parent is created in it and belongs to it.
struct CacheScene {
  CacheScene() { scene.GetLog().ClearSinks(); }
  Character& Spawn(const std::string& name, const CharacterSettings& settings = LevelSettings()) {
    return cache().Spawn(Entry(name), parent, settings);
  }
  LevelCharacterCache& cache() { return scene.Service<LevelCharacterCache>(); }

  Scene scene;
  SceneObject& parent = scene.CreateObject("Level");
};

TEST(LevelCharacterCacheTest, APrefetchedSpawnLooksLikeAColdOne) {
  for (const char* name : {"Pebble", "Cupcake", "Dinosaur"}) {
    SCOPED_TRACE(name);
    // Two scenes, so that the cold spawn cannot pick up anything the prefetch prepared.
    CacheScene cold, ahead;
    ahead.cache().Prefetch(Entry(name), LevelSettings());
    // Waiting first means that the spawn takes a finished preparation, whatever the speed of the
    // machine.
    ahead.cache().WaitForPrefetch();
    Character& fromPrefetch = ahead.Spawn(name);
    Character& prepared = cold.Spawn(name);
    EXPECT_EQ(ahead.cache().PrefetchedBuilds(), 1);
    EXPECT_EQ(cold.cache().PrefetchedBuilds(), 0);
    const Look a = LookOf(ahead.scene, fromPrefetch, ahead.cache());
    const Look b = LookOf(cold.scene, prepared, cold.cache());
    // Two empty looks would also be equal, so this makes sure there is something to compare; the
    // next check ties the pattern to whether the source has one.
    EXPECT_FALSE(a.skin.empty());
    EXPECT_EQ(a.pattern.empty(), !Entry(name).pattern);
    EXPECT_TRUE(a == b);
  }
}

TEST(LevelCharacterCacheTest, OnlyTheLevelTexturesAskedForAreMade) {
  CacheScene s;
  CharacterSettings settings = LevelSettings();
  // Layers are bits joined with an or. Both chosen here must exist for this character, or the two
  // positive checks below would fail.
  settings.paintLayers = kStencilLayer | kPattern2Layer;
  s.Spawn("Cupcake", settings);
  EXPECT_FALSE(s.cache().Paint().pattern);
  EXPECT_TRUE(s.cache().Paint().pattern2);
  EXPECT_TRUE(s.cache().Paint().stencil);
  EXPECT_FALSE(s.cache().Paint().overlay);
}

TEST(LevelCharacterCacheTest, APrefetchIsUsedOnlyByTheSpawnItWasMadeFor) {
  CharacterSettings otherLayers = LevelSettings();
  otherLayers.paintLayers = kPatternLayer;
  {
    SCOPED_TRACE("a newer prefetch replaces an older one");
    CacheScene s;
    s.cache().Prefetch(Entry("Cat"), LevelSettings());
    s.cache().Prefetch(Entry("Fish"), LevelSettings());
    // A pending prefetch is identified by its model's address. Spawning from it uses it up, after
    // which this returns null.
    EXPECT_EQ(s.cache().Prefetching(), Entry("Fish").model.get());
    EXPECT_EQ(s.Spawn("Fish").Owner().Name(), "Fish");
    EXPECT_EQ(s.cache().PrefetchedBuilds(), 1);
    EXPECT_EQ(s.cache().Prefetching(), nullptr);
  }
  {
    SCOPED_TRACE("a spawn of another character prepares its own and leaves the prefetch");
    CacheScene s;
    s.cache().Prefetch(Entry("Cat"), LevelSettings());
    EXPECT_EQ(s.Spawn("Fish").Owner().Name(), "Fish");
    EXPECT_EQ(s.cache().PrefetchedBuilds(), 0);
    EXPECT_EQ(s.cache().Prefetching(), Entry("Cat").model.get());
    EXPECT_EQ(s.Spawn("Cat").Owner().Name(), "Cat");
    EXPECT_EQ(s.cache().PrefetchedBuilds(), 1);
    // Builds counts both kinds of preparation: Fish was prepared by its spawn and Cat by its
    // prefetch, making 2 in all, of which 1 was prefetched.
    EXPECT_EQ(s.cache().Builds(), 2);
  }
  {
    SCOPED_TRACE("a prefetch with other settings is not used");
    CacheScene s;
    s.cache().Prefetch(Entry("Cat"), otherLayers);
    s.Spawn("Cat");
    EXPECT_EQ(s.cache().PrefetchedBuilds(), 0);
    // The prefetch asked for the first pattern alone, so a second pattern shows that the spawn
    // followed its own settings.
    EXPECT_TRUE(s.cache().Paint().pattern2);
  }
  {
    SCOPED_TRACE("the kept character is not prepared again; a restart copies it");
    CacheScene s;
    s.Spawn("Cat");
    s.cache().Prefetch(Entry("Cat"), LevelSettings());
    // Cat is already kept with these settings, so no work is started, and the spawn that follows
    // leaves the count at 1.
    EXPECT_EQ(s.cache().Prefetching(), nullptr);
    s.Spawn("Cat");
    EXPECT_EQ(s.cache().Builds(), 1);
  }
}

TEST(LevelCharacterCacheTest, TheSceneCanGoWhileAPreparationRuns) {
  // Held by pointer so that the scene can be destroyed at a chosen moment, right after the
  // prefetch starts. The test passes if the reset returns without a crash or a hang.
  auto s = std::make_unique<CacheScene>();
  s->Spawn("Pebble");
  s->cache().Prefetch(Entry("Dinosaur"), CharacterSettings{});  // may still be running
  EXPECT_EQ(s->cache().Prefetching(), Entry("Dinosaur").model.get());
  s.reset();
}

TEST(LevelCharacterCacheTest, ARestartCopySharesTheCollisionTree) {
  CacheScene s;
  Character& first = s.Spawn("Cat");
  Character& again = s.Spawn("Cat");
  s.scene.TickWith(1.0 / 60.0);
  const auto& a = dynamic_cast<MeshCollider&>(*first.Collider());
  const auto& b = dynamic_cast<MeshCollider&>(*again.Collider());
  ASSERT_FALSE(a.Positions().empty());
  // Compares addresses, not contents: equal but separate lists would fail. The first character is
  // still read after the second spawn, so spawning again must not destroy it at once.
  EXPECT_EQ(&a.Positions(), &b.Positions());
}

}  // namespace
}  // namespace dabble
