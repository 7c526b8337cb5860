#include "game/characters/level_character_cache.h"

#include "engine/core/scene_object.h"
#include "game/frame/character.h"

namespace dabble {

LevelCharacterCache::~LevelCharacterCache() { DropPrefetch(); }

void LevelCharacterCache::Forget() {
  if (holder_) scene_.DestroyNow(holder_);
  holder_ = nullptr;
  name_.clear();
  prepared_ = {};
}

bool LevelCharacterCache::Holds(const CharacterEntry& entry,
                                const CharacterSettings& settings) const {
  return holder_ && name_ == entry.name && settings_ == settings;
}

bool LevelCharacterCache::Pending(const CharacterEntry& entry,
                                  const CharacterSettings& settings) const {
  return pending_.Valid() && pendingName_ == entry.name && pendingSettings_ == settings;
}

void LevelCharacterCache::DropPrefetch() {
  pending_ = {};
  pendingName_.clear();
}

Character& LevelCharacterCache::Spawn(const CharacterEntry& entry, SceneObject& parent,
                                      const CharacterSettings& settings) {
  if (!Holds(entry, settings)) {
    Forget();
    PreparedCharacter prepared;
    if (Pending(entry, settings)) {
      prepared = pending_.Get();
      pendingName_.clear();
      ++prefetchedBuilds_;
    } else {
      // A prefetch of another character goes on: its level may still come next.
      prepared = entry.prepare(settings);
    }
    holder_ = &scene_.CreateTemplate(std::string("Cached ") + entry.name);
    entry.build(scene_, holder_, settings, prepared);
    name_ = entry.name;
    settings_ = settings;
    prepared_ = std::move(prepared);
    ++builds_;
  }
  SceneObject* copy = scene_.Copy(&holder_->Child(0), &parent);
  return *copy->GetComponent<Character>();
}

void LevelCharacterCache::Prefetch(const CharacterEntry& entry, const CharacterSettings& settings) {
  if (Holds(entry, settings)) return;
  if (Pending(entry, settings)) return;
  DropPrefetch();
  pendingName_ = entry.name;
  pendingSettings_ = settings;
  pending_ = worker_.Run([prepare = entry.prepare, settings] { return prepare(settings); });
}

void LevelCharacterCache::WaitForPrefetch() const {
  if (pending_.Valid()) pending_.Wait();
}

}  // namespace dabble
