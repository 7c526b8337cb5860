#pragma once
// SceneTypes: everything content registers so that its files can be read: component types,
// enum names, asset types and generators, and the operations authored events may call.
// WithEngineTypes() starts from the engine's own.
#include "engine/core/callable_types.h"
#include "engine/scene/asset_types.h"
#include "engine/scene/component_types.h"
#include "engine/scene/enum_names.h"

namespace dabble {

struct SceneTypes {
  ComponentTypes components;
  EnumNames enums;
  AssetTypes assets;
  CallableTypes callables;  // what authored events may call

  // The engine's component types (renderers, cameras, colliders, UI, audio, animation, rigs,
  // particles), its enums, and its asset types: Texture2D (PNG "file"), Material, Sprite,
  // AudioClip (sound "file" or "tone"), Font, AnimationClip, AnimatorController, Curve,
  // Gradient, SpriteSheet, Mesh (generators only).
  static SceneTypes WithEngineTypes();
};

void RegisterEngineComponentTypes(ComponentTypes& types);
void RegisterEngineEnums(EnumNames& enums);
void RegisterEngineAssetTypes(AssetTypes& assets);
// SceneObject.SetActive, Animator.Play and Animator.CrossFade.
void RegisterEngineCallables(CallableTypes& callables);

}  // namespace dabble
