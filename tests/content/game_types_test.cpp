// The game content folder's generators (game/registry/game_types.cpp): each makes its asset from
// a definition in a content folder, and a wrong parameter is reported by asset and key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/registry/component_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/scene_loader.h"

namespace dabble {
namespace {

// Builds asset definitions as JSON text, loads them through the scene loader with the content's
// types, and inspects the assets or problems that come out. The fixture gives each test its own
// folder and keeps the loader alive after the load, because the tests read its assets and problems
// afterwards. One test covers working definitions and spot-checks pixels and geometry; the other
// gives four bad parameters in a single load.
class GameTypes : public ::testing::Test {
 protected:
  // The test's name in the path keeps the fixture's tests out of each other's folders.
  GameTypes() {
    folder =
        std::filesystem::temp_directory_path() /
        ("dabble_game_types_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  // Runs after a failed assertion too, so no folder is left behind.
  ~GameTypes() override { std::filesystem::remove_all(folder); }

  // Loads a scene file holding `assets` (a JSON object's inside) and no objects.
  SceneLoader& Load(const std::string& assets) {
    std::ofstream(folder / "scene.json") << "{\"assets\": {" << assets << "}, \"objects\": []}";
    // Each call replaces the loader, so a reference returned by an earlier call is no longer
    // valid.
    loader = std::make_unique<SceneLoader>(types, folder);
    // The scene ends with this function while the loader lives on; that works here because the
    // file places no objects in it.
    Scene scene;
    loader->LoadScene(scene, "scene.json");
    return *loader;
  }

  // Declared before the loader, so it is destroyed after it.
  SceneTypes types = ContentSceneTypes();
  std::filesystem::path folder;
  std::unique_ptr<SceneLoader> loader;
};

TEST_F(GameTypes, EveryGeneratorMakesItsAsset) {
  const char* sprites[] = {
      "ui.card",          "ui.brushSwatch",  "ui.hand",           "ui.coin", "ui.failStamp",
      "ui.progressTrack", "ui.progressFill", "ui.progressBubble", "ui.star", "ui.heart",
      "ui.niceBadge",     "ui.hintRing",     "ui.solid",          "ui.disc"};
  std::string assets;
  // Each asset is named after its generator, which lets the same list drive the lookups below. The
  // comma is left out before the first entry; the later blocks can start with one because sprites
  // already precede them.
  for (const char* g : sprites) {
    assets += std::string(assets.empty() ? "" : ", ") + "\"" + g + "\": {\"type\": \"Sprite\", " +
              "\"generator\": \"" + g + "\"}";
  }
  for (const char* icon : {"play", "next", "restart", "finish"}) {
    assets += std::string(", \"") + icon + "\": {\"type\": \"Sprite\", \"generator\": " +
              "\"ui.roundButton\", \"params\": {\"icon\": \"" + icon + "\"}}";
  }
  const char* sounds[] = {"sound.clean", "sound.wash", "sound.uiClick"};
  for (const char* g : sounds) {
    assets +=
        std::string(", \"") + g + "\": {\"type\": \"AudioClip\", \"generator\": \"" + g + "\"}";
  }
  // Each of these has variants 0 and 1, and the number is added to the asset's name, as in
  // "sound.win1".
  const char* variants[] = {"sound.coinDing", "sound.win", "sound.fail", "sound.whoosh",
                            "sound.pop"};
  for (const char* g : variants) {
    for (int v = 0; v < 2; ++v) {
      assets += std::string(", \"") + g + std::to_string(v) + "\": {\"type\": \"AudioClip\", " +
                "\"generator\": \"" + g + "\", \"params\": {\"variant\": " + std::to_string(v) +
                "}}";
    }
  }
  assets +=
      ", \"music1\": {\"type\": \"AudioClip\", \"generator\": \"sound.music\", "
      "\"params\": {\"track\": 1}}";
  assets +=
      ", \"gradient\": {\"type\": \"Texture2D\", \"generator\": \"game.verticalGradient\", "
      "\"params\": {\"top\": [191, 227, 247, 255], \"bottom\": [233, 246, 253, 255], "
      "\"height\": 16}}";
  assets +=
      ", \"quad\": {\"type\": \"Mesh\", \"generator\": \"game.quad\", "
      "\"params\": {\"width\": 4, \"height\": 2}}";
  SceneLoader& l = Load(assets);
  // Ends the test before the lookups, so a definition that failed shows up as the loader's own
  // message and not as a missing asset.
  ASSERT_TRUE(l.Problems().Empty()) << l.Problems().Format();
  for (const char* g : sprites) EXPECT_NE(l.Assets().Get<Sprite>(g), nullptr) << g;
  EXPECT_NE(l.Assets().Get<Sprite>("restart"), nullptr);
  for (const char* g : sounds) EXPECT_NE(l.Assets().Get<AudioClip>(g), nullptr) << g;
  EXPECT_NE(l.Assets().Get<AudioClip>("sound.win1"), nullptr);
  EXPECT_NE(l.Assets().Get<AudioClip>("music1"), nullptr);

  // The gradient runs from the bottom colour (row 0) to the top colour.
  const auto gradient = l.Assets().Get<Texture2D>("gradient");
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->Height(), 16);
  EXPECT_EQ(gradient->GetPixel(0, 0), (Rgba32{233, 246, 253, 255}));
  EXPECT_EQ(gradient->GetPixel(3, 15), (Rgba32{191, 227, 247, 255}));
  // The quad faces -Z, toward a camera looking along +Z: its winding turns toward -Z.
  const auto quad = l.Assets().Get<Mesh>("quad");
  ASSERT_NE(quad, nullptr);
  ASSERT_EQ(quad->indices.size(), 6u);
  const glm::vec3 a = quad->positions[quad->indices[0]], b = quad->positions[quad->indices[1]],
                  c = quad->positions[quad->indices[2]];
  // The sign of the cross product tells the winding. With a at the origin, b one up in Y and c one
  // along X, z comes out as -1, which faces -Z.
  EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);
  // Relies on the vertex order: positions 0 and 2 lie on opposite sides in X, so their distance is
  // the width of 4 asked for above.
  EXPECT_FLOAT_EQ(quad->positions[2].x - quad->positions[0].x, 4.0f);
}

// All four mistakes sit in one file, so this also shows that the loader goes on after a bad asset.
// They are an unknown icon, a variant past the last one (1), a negative track and a width of zero.
TEST_F(GameTypes, AWrongParameterIsReportedByAssetAndKey) {
  SceneLoader& l = Load(
      "\"button\": {\"type\": \"Sprite\", \"generator\": \"ui.roundButton\", "
      "\"params\": {\"icon\": \"banana\"}}, "
      "\"win\": {\"type\": \"AudioClip\", \"generator\": \"sound.win\", "
      "\"params\": {\"variant\": 2}}, "
      "\"music\": {\"type\": \"AudioClip\", \"generator\": \"sound.music\", "
      "\"params\": {\"track\": -1}}, "
      "\"card\": {\"type\": \"Sprite\", \"generator\": \"ui.card\", "
      "\"params\": {\"width\": 0}}");
  const std::string text = l.Problems().Format();
  // A lower bound, so that one mistake may lead to more than one message.
  EXPECT_GE(l.Problems().Count(), 4u) << text;
  EXPECT_NE(text.find("icon"), std::string::npos) << text;
  EXPECT_NE(text.find("variant"), std::string::npos) << text;
  EXPECT_NE(text.find("track"), std::string::npos) << text;
  EXPECT_NE(text.find("width"), std::string::npos) << text;
}

}  // namespace
}  // namespace dabble
