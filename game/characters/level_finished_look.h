#pragma once
// The look a level's steps leave its character in when each paint step ends with its
// finishing fill: walking the steps in order, a selector gives the canvas its first brush
// (colour, pattern), its stencil and its overlay (baked in by the next paint step when it
// appends), each paint step fills the canvas through them, and every decor spot receives its
// decoration, turned along the surface as a placement would turn it. The target pictures are
// rendered from it.
#include <vector>

#include "engine/core/scene_object.h"

namespace dabble {

class LevelMaster;

// Applies the finished look to a running level whose canvas has been created (one frame has
// run). Returns the decorations it placed.
std::vector<SceneObject*> ApplyFinishedLook(LevelMaster& level);

}  // namespace dabble
