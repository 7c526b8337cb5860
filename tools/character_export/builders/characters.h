#pragma once
// The builders of the game's characters, from which the export tool writes their models
// (the game loads those). Each is made in two steps:
//   - its preparation (Prepare<X>) makes everything costly that needs no scene: the paintable
//     body's mesh and collision tree, its skin (the authored canvas) and the level textures the
//     settings ask for, drawn in the body's texture space so they land where they should. It
//     reads nothing but its settings, so it may run on any thread and gives the same bytes
//     wherever it runs;
//   - its builder (Build<X>) makes the whole object tree a level needs under `parent` (feet at
//     the parent's origin, facing -Z) from a preparation: a root holding the Character and its
//     animator (states "Idle", "Pose", "Shot"), a "Rig" child that the celebration hops, the
//     paintable "Body" (renderer, Character material with the prepared skin, collider, paint
//     canvas), a "Head" bone that decorations follow, and the unpainted face and trim parts.
#include <memory>
#include <span>

#include "game/characters/character_settings.h"
#include "game/characters/prepared_character.h"
#include "engine/core/scene.h"

namespace dabble {

class Character;

PreparedCharacter PreparePebble(const CharacterSettings& settings);
PreparedCharacter PrepareCat(const CharacterSettings& settings);
PreparedCharacter PrepareFish(const CharacterSettings& settings);
PreparedCharacter PrepareRobot(const CharacterSettings& settings);
PreparedCharacter PrepareCar(const CharacterSettings& settings);
PreparedCharacter PrepareCupcake(const CharacterSettings& settings);
PreparedCharacter PrepareHouse(const CharacterSettings& settings);
PreparedCharacter PrepareDinosaur(const CharacterSettings& settings);
PreparedCharacter PrepareDuck(const CharacterSettings& settings);
PreparedCharacter PrepareSnail(const CharacterSettings& settings);
PreparedCharacter PrepareDonut(const CharacterSettings& settings);
PreparedCharacter PrepareRocket(const CharacterSettings& settings);
PreparedCharacter PrepareTeapot(const CharacterSettings& settings);
PreparedCharacter PreparePenguin(const CharacterSettings& settings);
PreparedCharacter PrepareCone(const CharacterSettings& settings);
PreparedCharacter PrepareLadybug(const CharacterSettings& settings);
PreparedCharacter PrepareSubmarine(const CharacterSettings& settings);
PreparedCharacter PreparePumpkin(const CharacterSettings& settings);
PreparedCharacter PrepareSnowman(const CharacterSettings& settings);
PreparedCharacter PrepareOwl(const CharacterSettings& settings);

Character& BuildPebble(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                       const PreparedCharacter& prepared);
Character& BuildCat(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                    const PreparedCharacter& prepared);
Character& BuildFish(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                     const PreparedCharacter& prepared);
Character& BuildRobot(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared);
Character& BuildCar(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                    const PreparedCharacter& prepared);
Character& BuildCupcake(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared);
Character& BuildHouse(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared);
Character& BuildDinosaur(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                         const PreparedCharacter& prepared);
Character& BuildDuck(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                     const PreparedCharacter& prepared);
Character& BuildSnail(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared);
Character& BuildDonut(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared);
Character& BuildRocket(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                       const PreparedCharacter& prepared);
Character& BuildTeapot(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                       const PreparedCharacter& prepared);
Character& BuildPenguin(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared);
Character& BuildCone(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                     const PreparedCharacter& prepared);
Character& BuildLadybug(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared);
Character& BuildSubmarine(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                          const PreparedCharacter& prepared);
Character& BuildPumpkin(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared);
Character& BuildSnowman(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared);
Character& BuildOwl(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                    const PreparedCharacter& prepared);

// Every character by name ("Pebble", "Cat", ...), for levels, generators and previews.
struct CharacterEntry {
  const char* name;
  PreparedCharacter (*prepare)(const CharacterSettings&);
  Character& (*build)(Scene&, SceneObject*, const CharacterSettings&, const PreparedCharacter&);
};
std::span<const CharacterEntry> GameCharacters();

// Prepares and builds `entry`'s character in one go.
Character& BuildCharacter(const CharacterEntry& entry, Scene& scene, SceneObject* parent,
                          const CharacterSettings& settings);

}  // namespace dabble
