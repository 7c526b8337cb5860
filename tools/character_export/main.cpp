// dabble_character_export FOLDER: writes the shipped characters, made by their builders, as the
// models and textures the game loads (content/game/characters: scripts/export-characters).
// Every character is made at the canvas size the levels use, with the level textures that the
// files of the content folder around FOLDER name.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/scene.h"
#include "game/frame/character.h"
#include "tools/character_export/builders/characters.h"
#include "tools/character_export/character_export.h"

int main(int argc, char** argv) {
  using namespace dabble;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]).lexically_normal();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path content =
      (folder.has_filename() ? folder : folder.parent_path()).parent_path();
  for (const CharacterEntry& entry : GameCharacters()) {
    Scene scene;
    scene.GetLog().ClearSinks();
    const CharacterSettings settings;  // every level texture, at the levels' canvas size
    const PreparedCharacter prepared = entry.prepare(settings);
    SceneObject& holder = scene.CreateTemplate("Export");
    const Character& character = entry.build(scene, &holder, settings, prepared);
    std::string stem = entry.name;
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string error;
    const auto files = ExportCharacter(character, prepared, folder, stem,
                                       UsedPaintLayers(content, folder, stem), error);
    if (files.empty()) {
      std::fprintf(stderr, "%s: %s\n", entry.name, error.c_str());
      return 1;
    }
    for (const std::string& file : files) std::printf("%s\n", (folder / file).c_str());
  }
  return 0;
}
