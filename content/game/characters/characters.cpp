/*
 * Ties each character's name to the functions that build its tree and its paint textures.
 */
#include "content/game/characters/characters.h"

#include <array>

namespace dabble {

std::span<const CharacterEntry> GameCharacters() {
  // Static storage keeps the returned span valid; a row short of eight would leave a null entry.
  static constexpr std::array<CharacterEntry, 8> kCharacters{{
      {"Pebble", &BuildPebble, &MakePebblePaint},
      {"Cat", &BuildCat, &MakeCatPaint},
      {"Fish", &BuildFish, &MakeFishPaint},
      {"Robot", &BuildRobot, &MakeRobotPaint},
      {"Car", &BuildCar, &MakeCarPaint},
      {"Cupcake", &BuildCupcake, &MakeCupcakePaint},
      {"House", &BuildHouse, &MakeHousePaint},
      {"Dinosaur", &BuildDinosaur, &MakeDinosaurPaint},
  }};
  return kCharacters;
}

}  // namespace dabble
