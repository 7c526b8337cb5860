// The shipped characters' models and textures are what the export tool writes from their
// builders, to the byte: the committed files come from the builders as they stand, and the tool
// gives the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  const std::filesystem::path committed =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" /
      "game" / "characters";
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
    std::string error;
    const auto files = ExportCharacter(character, prepared, out, stem, error);
    ASSERT_FALSE(files.empty()) << error;
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      ASSERT_TRUE(std::filesystem::exists(committed / file)) << "run scripts/export-characters";
      EXPECT_TRUE(Bytes(out / file) == Bytes(committed / file)) << "run scripts/export-characters";
    }
  }
  std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace dabble
