/*
 * Assembles a paint brush from simple meshes and wires it up as a tool. The visible pieces hang
 * under a tilted "Model" object, while "Tip" stays directly under the brush and serves as the
 * tool's origin, so the tilt changes the look but not the tool's direction. The bristles' renderer
 * is handed to a ToolColor, which the returned ToolHit refers to.
 */
#include "game/sandbox/sandbox_brush.h"

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "game/sandbox/sandbox_meshes.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/casting/tool_color.h"
#include "game/casting/tool_hit.h"

namespace dabble {
namespace {

// Each piece gets a material of its own, so recolouring the bristles leaves the handle and ferrule
// alone.
MeshRenderer& AddPiece(Scene& scene, SceneObject& model, const std::string& name,
                       std::shared_ptr<Mesh> mesh, RgbaF color, float z) {
  SceneObject& piece = scene.CreateObject(name, &model);
  piece.GetTransform().SetLocalPosition({0, 0, z});
  auto material = std::make_shared<Material>(Shader::Lit, "SandboxBrush" + name);
  material->SetColor("_Color", color);
  auto& renderer = piece.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterials.push_back(std::move(material));
  return renderer;
}

}  // namespace

ToolHit& BuildSandboxBrush(Scene& scene, SceneObject* parent) {
  SceneObject& brush = scene.CreateObject("Brush", parent);
  SceneObject& tip = scene.CreateObject("Tip", &brush);

  // Modelled along +Z from the handle's end (z = 0) to the tip (z = kLength), then turned so the
  // handle leans up, right and back toward the viewer, with the tip on the tool's origin.
  constexpr float kHandle = 0.50f, kFerrule = 0.12f, kBristles = 0.20f;
  // The pieces are stacked along Z: handle 0 to 0.50, ferrule 0.50 to 0.62, bristles 0.62 to 0.82.
  constexpr float kLength = kHandle + kFerrule + kBristles;
  const Vec3 axis = glm::normalize(Vec3(-0.45f, -0.70f, 0.55f));
  const Quat lean = FromToRotation({0, 0, 1}, axis);
  SceneObject& model = scene.CreateObject("Model", &brush);
  model.GetTransform().SetLocalRotation(lean);
  // Moves the model back by its rotated length, which brings the tip to the brush's origin. The
  // handle's end lands at about (0.37, 0.58, -0.45). Changing kLength or the axis needs no other
  // correction.
  model.GetTransform().SetLocalPosition(-Rotate(lean, {0, 0, kLength}));

  AddPiece(scene, model, "Handle", MakeTubeMesh(0.026f, 0.040f, kHandle, 20),
           {0.20f, 0.36f, 0.78f, 1}, 0.0f);
  // Has the same radius as the handle's thin end, 0.026, and so rounds it off.
  AddPiece(scene, model, "HandleEnd", MakeEllipsoidMesh({0.026f, 0.026f, 0.02f}, 8, 16),
           {0.20f, 0.36f, 0.78f, 1}, 0.0f);
  AddPiece(scene, model, "Ferrule", MakeTubeMesh(0.042f, 0.046f, kFerrule, 20),
           {0.78f, 0.78f, 0.82f, 1}, kHandle);
  MeshRenderer& bristles =
      AddPiece(scene, model, "Bristles", MakeTubeMesh(0.050f, 0.012f, kBristles, 20), {1, 1, 1, 1},
               kHandle + kFerrule);
  auto& color = brush.AddComponent<ToolColor>();
  color.targetRenderer = bristles;
  MaterialTarget bristleColor;
  // Must name the same property that AddPiece sets on the material.
  bristleColor.colorPropertyName = "_Color";
  color.targets.push_back(bristleColor);

  auto& tool = brush.AddComponent<ToolHit>();
  tool.origin = tip.GetTransform();
  tool.color = color;
  return tool;
}

}  // namespace dabble
