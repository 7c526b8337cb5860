#pragma once
// The sandbox's character: a friendly round figure whose body and head are one paintable,
// UV-mapped mesh with its canvas and collider, and whose face, arms and feet are small
// unpainted parts.
#include "engine/core/scene.h"
#include "engine/math/color.h"

namespace dabble {

class Character;

struct SandboxFigureSettings {
  int canvasSize = 1024;
  int layer = 8;  // physics layer of the paintable body
  Rgba32 brushColor{230, 60, 70, 255};
};

// Builds the figure under `parent` with its feet at the parent's origin, facing -Z.
Character& BuildSandboxFigure(Scene& scene, SceneObject* parent,
                              const SandboxFigureSettings& settings);

}  // namespace dabble
