/*
 * Lists the characters as a table of names with their prepare and build functions, and runs those
 * two steps for one entry. Callers pick an entry from the table and either call its functions
 * themselves or let the helper here chain them with the same settings.
 */
#include "tools/character_export/builders/characters.h"

namespace dabble {

std::span<const CharacterEntry> GameCharacters() {
  // Static storage keeps the returned span valid after the call.
  static constexpr CharacterEntry kCharacters[] = {
      {"Pebble", &PreparePebble, &BuildPebble},
      {"Cat", &PrepareCat, &BuildCat},
      {"Fish", &PrepareFish, &BuildFish},
      {"Robot", &PrepareRobot, &BuildRobot},
      {"Car", &PrepareCar, &BuildCar},
      {"Cupcake", &PrepareCupcake, &BuildCupcake},
      {"House", &PrepareHouse, &BuildHouse},
      {"Dinosaur", &PrepareDinosaur, &BuildDinosaur},
      {"Duck", &PrepareDuck, &BuildDuck},
      {"Snail", &PrepareSnail, &BuildSnail},
      {"Donut", &PrepareDonut, &BuildDonut},
      {"Rocket", &PrepareRocket, &BuildRocket},
      {"Teapot", &PrepareTeapot, &BuildTeapot},
      {"Penguin", &PreparePenguin, &BuildPenguin},
      {"Cone", &PrepareCone, &BuildCone},
      {"Ladybug", &PrepareLadybug, &BuildLadybug},
      {"Submarine", &PrepareSubmarine, &BuildSubmarine},
      {"Pumpkin", &PreparePumpkin, &BuildPumpkin},
      {"Snowman", &PrepareSnowman, &BuildSnowman},
      {"Owl", &PrepareOwl, &BuildOwl},
  };
  return kCharacters;
}

Character& BuildCharacter(const CharacterEntry& entry, Scene& scene, SceneObject* parent,
                          const CharacterSettings& settings) {
  // The preparation is a temporary that lives until the build call returns, so a builder must not
  // keep a reference to it.
  return entry.build(scene, parent, settings, entry.prepare(settings));
}

}  // namespace dabble
