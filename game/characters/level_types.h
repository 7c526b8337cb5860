#pragma once
// The level content's types for scene files: the character spawner and its enum, the brush
// asset type ("PaintTool"), and the game components that levels and their tools are made of
// (decor steps and holders, tool behaviour parts, pooled effects). Registering a type that is
// already registered changes nothing.
#include "engine/scene/scene_types.h"

namespace dabble {

void RegisterGameLevelTypes(SceneTypes& types);

}  // namespace dabble
