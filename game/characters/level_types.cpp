/*
 * Fills the three registries of a SceneTypes, so that scene files can refer by text to the
 * components, enum values and brush asset that levels are built from. It has to run before a scene
 * that uses one of these names is read. The quoted texts are the link to the files: a class can be
 * renamed in C++ while its text stays, but changing a text cuts off the files that carry the old
 * one.
 */
#include "game/characters/level_types.h"

#include "game/characters/level_character_spawner.h"
#include "game/casting/controller_tool_mover.h"
#include "game/casting/tool_effect_action.h"
#include "game/casting/tool_part_rotator.h"
#include "game/casting/tool_part_shake.h"
#include "game/casting/tool_sound_action.h"
#include "game/casting/tool_sound_active.h"
#include "game/decor/controller_decor_placer.h"
#include "game/decor/holder_decor.h"
#include "game/painting/paint_tool.h"
#include "game/pooling/effect_dynamic.h"
#include "game/pooling/effect_dynamic_particle_action.h"
#include "game/pooling/effect_dynamic_scale_animation.h"

namespace dabble {

void RegisterGameLevelTypes(SceneTypes& types) {
  ComponentTypes& c = types.components;
  c.Register<LevelCharacterSpawner>("LevelCharacterSpawner");
  c.Register<ToolEffectAction>("ToolEffectAction");
  c.Register<ToolPartRotator>("ToolPartRotator");
  c.Register<ToolPartShake>("ToolPartShake");
  c.Register<ToolSoundAction>("ToolSoundAction");
  c.Register<ToolSoundActive>("ToolSoundActive");
  c.Register<ControllerDecorPlacer>("ControllerDecorPlacer");
  c.Register<HolderDecor>("HolderDecor");
  c.Register<EffectDynamic>("EffectDynamic");
  c.Register<EffectDynamicParticleAction>("EffectDynamicParticleAction");
  c.Register<EffectDynamicScaleAnimation>("EffectDynamicScaleAnimation");

  // Apart from "none", the names match the texture fields of CharacterPaintAssets. A new
  // enumerator needs its own pair here before a file can name it.
  types.enums.Register<LevelPaintLayer>({{"none", LevelPaintLayer::none},
                                         {"pattern", LevelPaintLayer::pattern},
                                         {"pattern2", LevelPaintLayer::pattern2},
                                         {"stencil", LevelPaintLayer::stencil},
                                         {"overlay", LevelPaintLayer::overlay},
                                         {"stencil2", LevelPaintLayer::stencil2}});
  types.assets.AddReflectedType<PaintTool>("PaintTool");
}

}  // namespace dabble
