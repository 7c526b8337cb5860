#pragma once
// The sandbox's character: a friendly round figure whose body and head are one paintable,
// UV-mapped mesh with its canvas and collider, and whose face, arms and feet are small
// unpainted parts.
#include <memory>

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/physics/mesh_geometry.h"
#include "engine/render/mesh.h"
#include "engine/render/texture_2d.h"

namespace dabble {

class Character;

struct SandboxFigureSettings {
  int canvasSize = 1024;
  int layer = 8;  // physics layer of the paintable body
  Rgba32 brushColor{230, 60, 70, 255};
};

// The costly, scene-free part of the figure: its paintable body, the body's collision tree and
// its skin at `canvasSize`.
struct SandboxFigureBody {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<const MeshGeometry> geometry;
  std::shared_ptr<Texture2D> canvas;
};
SandboxFigureBody PrepareSandboxFigureBody(int canvasSize);

// Builds the figure under `parent` with its feet at the parent's origin, facing -Z.
Character& BuildSandboxFigure(Scene& scene, SceneObject* parent,
                              const SandboxFigureSettings& settings);
// The same with its body prepared (at settings.canvasSize).
Character& BuildSandboxFigure(Scene& scene, SceneObject* parent,
                              const SandboxFigureSettings& settings, const SandboxFigureBody& body);

}  // namespace dabble
