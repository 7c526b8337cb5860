#pragma once
// The sandbox's hand-held paint brush: a lacquered handle, a metal ferrule and bristles that
// take the brush colour, held tilted so its tip (the tool's origin) points along the tool's +Z.
#include "engine/core/scene.h"

namespace dabble {

class ToolHit;

ToolHit& BuildSandboxBrush(Scene& scene, SceneObject* parent);

}  // namespace dabble
