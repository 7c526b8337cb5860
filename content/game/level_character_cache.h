#pragma once
// LevelCharacterCache: the scene's store of the last character a level built, so that a
// restart or a replay of the same level copies a ready tree instead of rebuilding its meshes,
// canvas and paint textures. Only one character is kept: memory stays that of one level.
#include <memory>
#include <string>

#include "content/game/characters/characters.h"
#include "engine/core/scene.h"

namespace dabble {

class LevelCharacterCache final : public SceneService {
 public:
  // The scene destroys its templates (the cached tree among them) before its services.
  explicit LevelCharacterCache(Scene& scene) : scene_(scene) {}

  // A live copy of `entry`'s character under `parent` (built into the cache first when the
  // cache holds another one or other settings).
  Character& Spawn(const CharacterEntry& entry, SceneObject& parent,
                   const CharacterSettings& settings);
  // The character's level textures at `canvasSize`, made once per cached character.
  const CharacterPaintAssets& Paint(const CharacterEntry& entry, int canvasSize);

  // How many times a character tree was built (not copied); for tests and benchmarks.
  int Builds() const { return builds_; }

 private:
  void Forget();

  Scene& scene_;
  std::string name_;
  CharacterSettings settings_;
  SceneObject* holder_ = nullptr;  // a template root; the character is its only child
  int paintSize_ = 0;
  CharacterPaintAssets paint_;
  int builds_ = 0;
};

}  // namespace dabble
