#pragma once
// A level's character made from its model, in two steps, as the character cache needs them:
//   - PrepareCharacter makes what costs time and needs no scene (the body's collision tree, the
//     decoded skin and the level textures the settings ask for); it reads nothing but its
//     arguments, so it may run on any thread, and with a `helper` worker the tree is built
//     there while the textures are decoded;
//   - BuildCharacter makes the object tree under `parent`: the model's nodes, the body with the
//     Character material showing the skin, its collider and paint canvas, and on the root the
//     animator (states "Idle", "Pose" and "Shot" on layer 0), the animation driver and the
//     Character.
// CheckCharacterSource says what keeps a source from making a character, or nothing.
#include <string>

#include "engine/core/scene.h"
#include "engine/core/worker.h"
#include "game/characters/character_settings.h"
#include "game/characters/character_source.h"
#include "game/characters/prepared_character.h"

namespace dabble {

class Character;

// An empty string when `source` makes a character with these settings, else what is wrong.
std::string CheckCharacterSource(const CharacterSource& source, const CharacterSettings& settings);

// On a source that CheckCharacterSource refuses, the preparation misses what it could not make.
PreparedCharacter PrepareCharacter(const CharacterSource& source, const CharacterSettings& settings,
                                   Worker* helper = nullptr);

Character& BuildCharacter(Scene& scene, SceneObject* parent, const CharacterSource& source,
                          const CharacterSettings& settings, const PreparedCharacter& prepared);

}  // namespace dabble
