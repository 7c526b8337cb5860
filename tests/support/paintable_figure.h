#pragma once
// The painted character of a step scene, wired as content wires it: a "Figure" with a Character
// whose "Body" child draws a mesh with the character shader, is hit through a mesh collider and
// paints on a canvas.
#include <memory>

#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/frame/character.h"
#include "game/painting/paint_canvas.h"

namespace dabble::test {

struct PaintableFigure {
  Character* character = nullptr;
  MeshCollider* collider = nullptr;
  PaintCanvas* canvas = nullptr;
};

// The figure under `parent` (a root object if null), its body on `layer` with a canvas of
// `canvasSize` square whose unpainted colour is `unpainted`.
inline PaintableFigure AddPaintableFigure(Scene& scene, SceneObject* parent,
                                          std::shared_ptr<Mesh> mesh, int layer, int canvasSize,
                                          Rgba32 unpainted) {
  SceneObject& figure = scene.CreateObject("Figure", parent);
  SceneObject& body = scene.CreateObject("Body", &figure);
  body.SetLayer(layer);
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterials.push_back(std::make_shared<Material>(Shader::Character));
  PaintableFigure out;
  out.collider = &body.AddComponent<MeshCollider>();
  out.collider->SetSharedMesh(std::move(mesh));
  out.canvas = &body.AddComponent<PaintCanvas>();
  out.canvas->targetRenderer = renderer;
  out.canvas->targetCollider = *out.collider;
  out.canvas->canvasSize = canvasSize;
  out.canvas->intColor = unpainted;
  out.character = &figure.AddComponent<Character>();
  out.character->paintCanvas = *out.canvas;
  out.character->coll = *out.collider;
  return out;
}

}  // namespace dabble::test
