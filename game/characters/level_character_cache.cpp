/*
 * Serves characters by copying a kept template tree, and rebuilds that tree only when the
 * requested source or settings differ from the kept ones. The kept character and the prefetch live
 * in separate fields, so replacing one leaves the other alone until Spawn takes over a matching
 * preparation. A null holder_ marks an empty cache.
 */
#include "game/characters/level_character_cache.h"

#include "engine/core/scene_object.h"
#include "game/characters/character_from_model.h"
#include "game/frame/character.h"

namespace dabble {

LevelCharacterCache::~LevelCharacterCache() { DropPrefetch(); }

void LevelCharacterCache::Forget() {
  if (holder_) scene_.DestroyNow(holder_);
  holder_ = nullptr;
  // Resetting the source releases the cache's share of the model and images. The settings may
  // stay, since Holds is false while holder_ is null.
  source_ = {};
  prepared_ = {};
}

bool LevelCharacterCache::Holds(const CharacterSource& source,
                                const CharacterSettings& settings) const {
  return holder_ && source_ == source && settings_ == settings;
}

bool LevelCharacterCache::Pending(const CharacterSource& source,
                                  const CharacterSettings& settings) const {
  return pending_.Valid() && pendingSource_ == source && pendingSettings_ == settings;
}

void LevelCharacterCache::DropPrefetch() {
  pending_ = {};
  pendingSource_ = {};
}

Character& LevelCharacterCache::Spawn(const CharacterSource& source, SceneObject& parent,
                                      const CharacterSettings& settings) {
  if (!Holds(source, settings)) {
    Forget();
    PreparedCharacter prepared;
    if (Pending(source, settings)) {
      prepared = pending_.Get();
      pendingSource_ = {};
      ++prefetchedBuilds_;
    } else {
      // A prefetch of another character goes on: its level may still come next.
      prepared = PrepareCharacter(source, settings, &helper_);
    }
    holder_ = &scene_.CreateTemplate("Cached character");
    BuildCharacter(scene_, holder_, source, settings, prepared);
    source_ = source;
    settings_ = settings;
    prepared_ = std::move(prepared);
    ++builds_;
  }
  // The child is copied, not the holder, which is only the template root. The kept tree stays as
  // built, ready for the next spawn.
  SceneObject* copy = scene_.Copy(&holder_->Child(0), &parent);
  return *copy->GetComponent<Character>();
}

void LevelCharacterCache::Prefetch(const CharacterSource& source,
                                   const CharacterSettings& settings) {
  if (Holds(source, settings)) return;
  if (Pending(source, settings)) return;
  DropPrefetch();
  pendingSource_ = source;
  pendingSettings_ = settings;
  // Source and settings are captured by value because the caller's may be gone when the job runs.
  // The helper is captured by address: it is declared before worker_ and so is destroyed after it.
  pending_ = worker_.Run(
      [source, settings, helper = &helper_] { return PrepareCharacter(source, settings, helper); });
}

void LevelCharacterCache::WaitForPrefetch() const {
  if (pending_.Valid()) pending_.Wait();
}

}  // namespace dabble
