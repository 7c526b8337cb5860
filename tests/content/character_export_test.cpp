// The shipped characters' models and textures are what the export tool writes from their
// builders, to the byte: the committed files come from the builders as they stand, and the tool
// gives the same bytes on every run. It writes the level textures that levels name and no
// others, and the folder holds nothing else of a character.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/scene.h"
#include "game/frame/character.h"
#include "tools/character_export/builders/characters.h"
#include "tools/character_export/character_export.h"

namespace dabble {
namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CharacterExportTest, WritesTheCommittedFilesToTheByte) {
  const std::filesystem::path content =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" /
      "game";
  const std::filesystem::path committed = content / "characters";
  std::set<std::string> stems, written;
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("dabble_export_" + std::to_string(::getpid()));
  std::filesystem::create_directories(out);
  for (const CharacterEntry& entry : GameCharacters()) {
    SCOPED_TRACE(entry.name);
    Scene scene;
    scene.GetLog().ClearSinks();
    const CharacterSettings settings;
    const PreparedCharacter prepared = entry.prepare(settings);
    SceneObject& holder = scene.CreateTemplate("Export");
    const Character& character = entry.build(scene, &holder, settings, prepared);
    std::string stem = entry.name;
    stem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(stem[0])));
    stems.insert(stem);
    std::string error;
    const auto files = ExportCharacter(character, prepared, out, stem,
                                       UsedPaintLayers(content, committed, stem), error);
    ASSERT_FALSE(files.empty()) << error;
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      written.insert(file);
      ASSERT_TRUE(std::filesystem::exists(committed / file)) << "run scripts/export-characters";
      EXPECT_TRUE(Bytes(out / file) == Bytes(committed / file)) << "run scripts/export-characters";
    }
  }
  std::filesystem::remove_all(out);
  // A builder's character ships nothing the tool would not write (a texture no level uses);
  // models made elsewhere (in Blender) are not its business.
  for (const auto& entry : std::filesystem::directory_iterator(committed)) {
    const std::string name = entry.path().filename().string();
    const std::string stem = name.substr(0, name.find_first_of("_."));
    if (entry.path().extension() != ".json" && stems.count(stem)) {
      EXPECT_TRUE(written.count(name)) << name << " is written by no level's need";
    }
  }
}

TEST(CharacterExportTest, UsesTheLevelTexturesTheContentNames) {
  const std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("dabble_layers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(content / "levels");
  std::ofstream(content / "levels" / "a.json")
      << R"({"assets": {"p": {"type": "Image", "file": "characters/cat_pattern2.png"},
                        "s": {"type": "Image", "file": "characters/cat_stencil.png"},
                        "d": {"type": "Image", "file": "characters/dog_overlay.png"}}})";
  std::ofstream(content / "levels" / "broken.json") << "{ not json";
  EXPECT_EQ(UsedPaintLayers(content, content / "characters", "cat"),
            kPattern2Layer | kStencilLayer);
  EXPECT_EQ(UsedPaintLayers(content, content / "characters", "dog"), kOverlayLayer);
  EXPECT_EQ(UsedPaintLayers(content, content / "characters", "fish"), 0u);
  std::filesystem::remove_all(content);
}

}  // namespace
}  // namespace dabble
