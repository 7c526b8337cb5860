#pragma once
// The hand-held brush of a step scene, wired as content wires it.
#include <memory>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/casting/tool_color.h"
#include "game/casting/tool_hit.h"

namespace dabble::test {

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
