#pragma once
// The painted character of a step scene, wired as content wires it: a "Figure" with a Character
// whose "Body" child draws a mesh with the character shader, is hit through a mesh collider and
// paints on a canvas; and the hand-held brush, a tool with a "Tip" origin and a colour part.
#include <memory>

#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/casting/tool_color.h"
#include "game/casting/tool_hit.h"
#include "game/frame/character.h"
#include "game/painting/paint_canvas.h"

namespace dabble::test {

// The square (-1..1, -1..1) at z = 0 facing -Z; uv = ((x + 1) / 2, (y + 1) / 2).
inline std::shared_ptr<Mesh> FacingQuad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  mesh->normals.assign(4, Vec3(0, 0, -1));
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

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

// A root "Brush" object: the tool, its "Tip" child as the origin and a colour part tinting the
// brush's own material.
inline ToolHit& AddColouredBrush(Scene& scene) {
  SceneObject& brush = scene.CreateObject("Brush");
  SceneObject& tip = scene.CreateObject("Tip", &brush);
  auto& renderer = brush.AddComponent<MeshRenderer>();
  renderer.sharedMaterials.push_back(std::make_shared<Material>());
  auto& color = brush.AddComponent<ToolColor>();
  color.targetRenderer = renderer;
  color.targets.push_back(MaterialTarget{});
  auto& tool = brush.AddComponent<ToolHit>();
  tool.origin = tip.GetTransform();
  tool.color = color;
  return tool;
}

}  // namespace dabble::test
