#pragma once
// The game's eight characters. Each builder makes the whole object tree a level needs under
// `parent` (feet at the parent's origin, facing -Z): a root holding the Character and its
// animator (states "Idle", "Pose", "Shot"), a "Rig" child that the celebration hops, the
// paintable "Body" (renderer, Character material with its authored canvas, collider, paint
// canvas), a "Head" bone that decorations follow, and the unpainted face and trim parts.
// Each paint-asset builder makes that character's level textures at its canvas size, drawn in
// the body's texture space so they land where they should.
#include <memory>
#include <span>

#include "content/game/characters/character_settings.h"
#include "engine/core/scene.h"
#include "engine/render/texture_2d.h"

namespace dabble {

class Character;

struct CharacterPaintAssets {
  std::shared_ptr<Texture2D> canvas;    // the unpainted skin (the body's authored canvas)
  std::shared_ptr<Texture2D> pattern;   // grey levels multiplied into the brush colour
  std::shared_ptr<Texture2D> pattern2;  // a second pattern
  std::shared_ptr<Texture2D> stencil;   // red channel: where paint may land
  std::shared_ptr<Texture2D> overlay;   // a picture faded in over the canvas (alpha)
};

Character& BuildPebble(Scene& scene, SceneObject* parent, const CharacterSettings& settings);
Character& BuildCat(Scene& scene, SceneObject* parent, const CharacterSettings& settings);
Character& BuildFish(Scene& scene, SceneObject* parent, const CharacterSettings& settings);
Character& BuildRobot(Scene& scene, SceneObject* parent, const CharacterSettings& settings);
Character& BuildCar(Scene& scene, SceneObject* parent, const CharacterSettings& settings);
Character& BuildCupcake(Scene& scene, SceneObject* parent, const CharacterSettings& settings);
Character& BuildHouse(Scene& scene, SceneObject* parent, const CharacterSettings& settings);
Character& BuildDinosaur(Scene& scene, SceneObject* parent, const CharacterSettings& settings);

CharacterPaintAssets MakePebblePaint(int canvasSize);
CharacterPaintAssets MakeCatPaint(int canvasSize);
CharacterPaintAssets MakeFishPaint(int canvasSize);
CharacterPaintAssets MakeRobotPaint(int canvasSize);
CharacterPaintAssets MakeCarPaint(int canvasSize);
CharacterPaintAssets MakeCupcakePaint(int canvasSize);
CharacterPaintAssets MakeHousePaint(int canvasSize);
CharacterPaintAssets MakeDinosaurPaint(int canvasSize);

// Every character by name ("Pebble", "Cat", ...), for generators and previews.
struct CharacterEntry {
  const char* name;
  Character& (*build)(Scene&, SceneObject*, const CharacterSettings&);
  CharacterPaintAssets (*paint)(int canvasSize);
};
std::span<const CharacterEntry> GameCharacters();

}  // namespace dabble
