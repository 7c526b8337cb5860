#include "tools/character_export/builders/characters.h"

#include <array>

namespace dabble {

std::span<const CharacterEntry> GameCharacters() {
  static constexpr std::array<CharacterEntry, 8> kCharacters{{
      {"Pebble", &PreparePebble, &BuildPebble},
      {"Cat", &PrepareCat, &BuildCat},
      {"Fish", &PrepareFish, &BuildFish},
      {"Robot", &PrepareRobot, &BuildRobot},
      {"Car", &PrepareCar, &BuildCar},
      {"Cupcake", &PrepareCupcake, &BuildCupcake},
      {"House", &PrepareHouse, &BuildHouse},
      {"Dinosaur", &PrepareDinosaur, &BuildDinosaur},
  }};
  return kCharacters;
}

Character& BuildCharacter(const CharacterEntry& entry, Scene& scene, SceneObject* parent,
                          const CharacterSettings& settings) {
  return entry.build(scene, parent, settings, entry.prepare(settings));
}

}  // namespace dabble
