/*
 * Keeps one built character tree with its paint textures, and copies the tree for each spawn.
 * Spawn records the name that Paint compares, so Spawn comes first. A change of character empties
 * both.
 */
#include "content/game/level_character_cache.h"

#include "engine/core/scene_object.h"
#include "game/frame/character.h"

namespace dabble {

namespace {

bool SameSettings(const CharacterSettings& a, const CharacterSettings& b) {
  return a.canvasSize == b.canvasSize && a.layer == b.layer && a.brushColor == b.brushColor;
}

}  // namespace

void LevelCharacterCache::Forget() {
  if (holder_) scene_.DestroyNow(holder_);
  holder_ = nullptr;
  name_.clear();
  // Zero makes the next Paint call with a real size draw the textures again.
  paintSize_ = 0;
  paint_ = {};
}

Character& LevelCharacterCache::Spawn(const CharacterEntry& entry, SceneObject& parent,
                                      const CharacterSettings& settings) {
  if (!holder_ || name_ != entry.name || !SameSettings(settings_, settings)) {
    Forget();
    holder_ = &scene_.CreateTemplate(std::string("Cached ") + entry.name);
    entry.build(scene_, holder_, settings);
    name_ = entry.name;
    settings_ = settings;
    ++builds_;
  }
  SceneObject* copy = scene_.Copy(&holder_->Child(0), &parent);
  return *copy->GetComponent<Character>();
}

// The reference is to the cache's own member, so a later call with another size, or a Spawn that
// rebuilds, changes what it shows.
const CharacterPaintAssets& LevelCharacterCache::Paint(const CharacterEntry& entry,
                                                       int canvasSize) {
  if (name_ != entry.name) Forget();
  if (paintSize_ != canvasSize) {
    paint_ = entry.paint(canvasSize);
    paint_.canvas.reset();  // the body brings its own; only the level's layers are kept
    paintSize_ = canvasSize;
  }
  return paint_;
}

}  // namespace dabble
