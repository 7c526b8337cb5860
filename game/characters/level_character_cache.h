#pragma once
// LevelCharacterCache: the scene's store of the last character a level built, so that a
// restart or a replay of the same level copies a ready tree instead of rebuilding its meshes,
// canvas and paint textures, and the preparation of the character a level is expected to load
// next, made on the engine's worker while the current level plays (natively on a thread; in a
// build without threads when the spawn needs it), with a second worker building its collision
// tree meanwhile.
//
// Decoded textures and collision trees stay those of two characters at most: the one kept and
// the one being prepared (the meshes are the models' own, shared assets read at start-up). A
// preparation reads nothing but its source and settings (see character_from_model.h), so a spawn
// that uses a finished or awaited preparation gives the same character, to the byte, as one that
// prepares it there and then; a run does not depend on the worker's timing.
#include <string>

#include "engine/core/job.h"
#include "engine/core/scene.h"
#include "engine/core/worker.h"
#include "game/characters/character_settings.h"
#include "game/characters/character_source.h"
#include "game/characters/prepared_character.h"

namespace dabble {

class Character;

class LevelCharacterCache final : public SceneService {
 public:
  // The scene destroys its templates (the cached tree among them) before its services.
  explicit LevelCharacterCache(Scene& scene) : scene_(scene) {}
  // Waits for a preparation still running; it touches nothing of the scene.
  ~LevelCharacterCache() override;
  LevelCharacterCache(const LevelCharacterCache&) = delete;
  LevelCharacterCache& operator=(const LevelCharacterCache&) = delete;

  // A live copy of `source`'s character under `parent`. When the cache holds another character
  // or other settings, the character is built into the cache first, from the prefetched
  // preparation when it is this one (waiting for it if need be), else prepared here.
  Character& Spawn(const CharacterSource& source, SceneObject& parent,
                   const CharacterSettings& settings);
  // The level textures of the character last spawned.
  const CharacterPaintAssets& Paint() const { return prepared_.paint; }

  // Hands the preparation of `source`'s character to the worker for a Spawn to come, unless it is
  // the one kept or the one already being prepared. A preparation of another character is
  // waited for and dropped first.
  void Prefetch(const CharacterSource& source, const CharacterSettings& settings);
  // Waits until the prefetch, if any, has finished.
  void WaitForPrefetch() const;
  // Drops the prefetch, if any (waiting for it if it runs).
  void DropPrefetch();
  // The model of the character being prefetched (or done and not yet used), or null.
  const GltfModel* Prefetching() const {
    return pending_.Valid() ? pendingSource_.model.get() : nullptr;
  }

  // For tests and benchmarks: character trees built (not copied), and how many of them were
  // built from a prefetched preparation.
  int Builds() const { return builds_; }
  int PrefetchedBuilds() const { return prefetchedBuilds_; }

 private:
  void Forget();
  // Whether the kept character is `source`'s with these settings.
  bool Holds(const CharacterSource& source, const CharacterSettings& settings) const;
  bool Pending(const CharacterSource& source, const CharacterSettings& settings) const;

  Scene& scene_;
  CharacterSource source_;
  CharacterSettings settings_;
  SceneObject* holder_ = nullptr;  // a template root; the character is its only child
  PreparedCharacter prepared_;     // of the kept character
  int builds_ = 0;
  int prefetchedBuilds_ = 0;

  CharacterSource pendingSource_;
  CharacterSettings pendingSettings_;
  Worker helper_;  // builds a preparation's collision tree while its textures are decoded
  Worker worker_;
  Job<PreparedCharacter> pending_;  // only this object and the worker touch it
};

}  // namespace dabble
