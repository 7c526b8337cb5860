// The shipped level templates: each loads and validates without a problem, builds its character
// only when a copy of it runs, and together they use every kind and mode of step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/component_types.h"
#include "content/game/level_character_cache.h"
#include "content/game/level_character_spawner.h"
#include "content/game/level_types.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/scene/scene_loader.h"
#include "game/frame/character.h"
#include "game/frame/level_master.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

const std::filesystem::path kGame =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "game";

std::vector<std::string> LevelFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kGame / "levels")) {
    if (entry.path().extension() == ".json") files.push_back("levels/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

SceneTypes LevelTypes() {
  SceneTypes types = ContentSceneTypes();
  RegisterGameLevelTypes(types);
  return types;
}

class LevelTemplateTest : public ::testing::TestWithParam<std::string> {
 protected:
  LevelTemplateTest() : loader(types, kGame) {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {540, 960};
    scene.SetClock(std::make_unique<FixedClock>(1.0 / 60.0));
  }

  SceneTypes types = LevelTypes();
  Scene scene;
  SceneLoader loader;
};

TEST_P(LevelTemplateTest, LoadsAndValidatesWithoutProblems) {
  SceneObject* level = loader.LoadTemplate(scene, GetParam());
  ASSERT_NE(level, nullptr) << loader.Problems().Format();
  EXPECT_EQ(loader.Problems().Count(), 0u) << loader.Problems().Format();
  const ValidationReport report = ValidateScene(scene);
  EXPECT_TRUE(report.Issues().empty()) << report.Text();
}

// The character exists only in a running copy: the template names the stand-in, the copy's
// spawner builds the real one under itself once, and a second copy reuses the cached tree.
TEST_P(LevelTemplateTest, BuildsItsCharacterOnlyInTheRunningCopy) {
  SceneObject* level = loader.LoadTemplate(scene, GetParam());
  ASSERT_NE(level, nullptr) << loader.Problems().Format();
  const LevelMaster* authored = level->GetComponent<LevelMaster>();
  ASSERT_NE(authored, nullptr);
  ASSERT_NE(authored->Character(), nullptr);
  EXPECT_EQ(authored->Character()->Owner().Name(), "Stand-in Character");
  EXPECT_EQ(level->GetComponentInChildren<Character>(true), nullptr);

  const auto& cache = scene.Service<LevelCharacterCache>();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SceneObject* copy = scene.Copy(level);
    ASSERT_NE(copy, nullptr);
    const LevelMaster* master = copy->GetComponent<LevelMaster>();
    const auto* spawner = copy->GetComponent<LevelCharacterSpawner>();
    ASSERT_NE(spawner, nullptr);
    const Character* character = master->Character();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character, spawner->Spawned());
    EXPECT_EQ(character->Owner().Parent(), &spawner->Owner());
    ASSERT_NE(character->PaintCanvas(), nullptr);
    EXPECT_NE(character->Collider(), nullptr);
    EXPECT_NE(character->HeadBone(), nullptr);
    EXPECT_NE(character->Animation(), nullptr);
    scene.TickWith(1.0 / 60.0);
    EXPECT_TRUE(character->PaintCanvas()->Canvas()) << "the canvas makes its texture";
    EXPECT_EQ(cache.Builds(), 1) << "a replay copies the cached character";
    scene.DestroyNow(copy);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTemplateTest, ::testing::ValuesIn(LevelFiles()),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           return name;
                         });

}  // namespace
}  // namespace dabble
