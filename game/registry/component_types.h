#pragma once
// The game's types for scene files: every game component, the game's enums, and its data
// assets (GameData, SoundHolder). ContentSceneTypes() is what the app loads content with.
#include "engine/core/reflect.h"
#include "engine/scene/scene_types.h"

namespace dabble {

class GameData;
class SoundHolder;
struct SoundOption;
struct SoundPack;

void RegisterGameComponentTypes(ComponentTypes& types);
void RegisterGameEnums(EnumNames& enums);
void RegisterGameAssetTypes(AssetTypes& assets);

// The settings of the game's data assets (they have no Reflect of their own).
void ReflectFields(GameData& data, Reflector& r);
void ReflectFields(SoundHolder& holder, Reflector& r);
void ReflectFields(SoundPack& pack, Reflector& r);
void ReflectFields(SoundOption& option, Reflector& r);

// The engine's types, the game's, and the content folders' own (components and generators).
SceneTypes ContentSceneTypes();

}  // namespace dabble
