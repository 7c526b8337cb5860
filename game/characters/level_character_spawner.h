#pragma once
// LevelCharacterSpawner: builds a level's character, from the model and level textures it names,
// when the level is loaded, not when the game starts, so that start-up does not grow with the
// number of levels. Its creation handler
// (run in the level's running copy only) copies the character from the scene's
// LevelCharacterCache under this object, makes it the level's character, and hands the
// character's level textures (patterns, stencil, overlay) to the level's selector steps. Its
// first-frame handler asks the cache to prepare, ahead, the character of the level that moving
// on will load (the manager's UpcomingLevelIndex, drawn ahead once levels come at random).
//
// In the template the level names a stand-in character (characters/stand_in.json) so that
// its required references hold; the running copy never uses it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"
#include "game/characters/character_settings.h"
#include "game/characters/character_source.h"

namespace dabble {

class Character;
class ControllerSelector;
class LevelMaster;

// One of the character's level textures.
enum class LevelPaintLayer {
  none = 0,
  pattern = 1,
  pattern2 = 2,
  stencil = 3,
  overlay = 4,
  stencil2 = 5
};

// Which textures one selector step uses: its stencil, its overlay picture and, by brush index,
// each brush's pattern (brushes past the list's end keep no pattern).
struct LevelSelectorPaint {
  Ref<ControllerSelector> selector;
  LevelPaintLayer stencil = LevelPaintLayer::none;
  LevelPaintLayer over = LevelPaintLayer::none;
  std::vector<LevelPaintLayer> patterns;

  void Reflect(Reflector& r);
};

class LevelCharacterSpawner final : public Component {
 public:
  // Settings.
  std::shared_ptr<GltfModel> model;  // the character (see CharacterSource)
  std::string body = "Body";         // its paintable body's node
  std::string head = "Head";         // the node decorations follow
  Rgba32 canvasColor{0, 0, 0, 0};    // transparent: the skin's middle pixel
  // The level textures, in the body's texture space; only those the selectors use are decoded.
  std::shared_ptr<EncodedImage> pattern, pattern2, stencil, overlay, stencil2;
  Ref<LevelMaster> level;
  int canvasSize = 1024;
  int layer = 8;  // physics layer of the paintable body
  std::vector<LevelSelectorPaint> selectors;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  // The built character (nullptr before creation and in templates).
  dabble::Character* Spawned() const { return spawned_.Get(); }

  // What the character is made from.
  CharacterSource Source() const;
  // What the character is built with: the canvas size, the body's layer and the level textures
  // the selectors use.
  CharacterSettings Settings() const;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  Ref<dabble::Character> spawned_;
};

}  // namespace dabble
