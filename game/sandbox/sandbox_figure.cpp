/*
 * Builds the paintable figure: one body mesh with a renderer, collider and paint canvas, plus
 * small unpainted parts for the face, arms and feet. PrepareSandboxFigureBody makes the expensive
 * data without touching a scene, and BuildSandboxFigure turns it into objects, preparing it first
 * if the caller has not. Face parts are placed by asking the body's outline where its front
 * surface lies. The Character component is filled in last, since it refers to the canvas,
 * collider, head and animation made before it.
 */
#include "game/sandbox/sandbox_figure.h"

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "game/sandbox/sandbox_animation.h"
#include "game/sandbox/sandbox_meshes.h"
#include "game/sandbox/sandbox_textures.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

// The result is shared: the eyes and the smile's dots use one dark material, so changing its
// colour changes them all.
std::shared_ptr<Material> LitColor(const std::string& name, RgbaF color) {
  auto material = std::make_shared<Material>(Shader::Lit, name);
  material->SetColor("_Color", color);
  return material;
}

SceneObject& AddPart(Scene& scene, SceneObject& parent, const std::string& name,
                     std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position,
                     Quat rotation = IdentityRotation()) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalRotation(rotation);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterials.push_back(std::move(material));
  return object;
}

// Something sitting on the front of the body at (x, y), pushed out by `lift` along the surface
// normal and turned so that its +Z points into the body.
void AddFacePart(Scene& scene, SceneObject& parent, const std::string& name,
                 const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                 float x, float y, float lift, Vec3 headCentre) {
  const Vec3 surface = FigureFrontPoint(x, y);
  // The line from the head's centre through the surface point serves as the normal, which suits a
  // round head. A part placed low on the body would be tilted downward by it.
  const Vec3 outward = glm::normalize(surface - headCentre);
  AddPart(scene, parent, name, mesh, material, surface + outward * lift, LookRotation(-outward));
}

void AddFace(Scene& scene, SceneObject& head, Vec3 headCentre) {
  const auto dark = LitColor("SandboxEyeMaterial", {0.10f, 0.08f, 0.12f, 1});
  const auto white = LitColor("SandboxShineMaterial", {1, 1, 1, 1});
  const auto blush = LitColor("SandboxBlushMaterial", {1.0f, 0.55f, 0.58f, 1});
  // The face shapes are thinnest in z, because AddFacePart turns that axis into the body and they
  // should lie flat against it.
  const auto eye = MakeEllipsoidMesh({0.065f, 0.095f, 0.04f}, 12, 20);
  const auto shine = MakeEllipsoidMesh({0.022f, 0.022f, 0.012f}, 6, 10);
  const auto cheek = MakeEllipsoidMesh({0.085f, 0.05f, 0.02f}, 8, 16);
  const auto dot = MakeEllipsoidMesh({0.02f, 0.02f, 0.015f}, 6, 10);
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    AddFacePart(scene, head, tag + "Eye", eye, dark, 0.19f * side, 1.64f, 0.005f, headCentre);
    // The shine is lifted further than the eye (0.04 against 0.005) so that the eye does not
    // swallow it. Its 0.02 sideways shift is not multiplied by the side, so both eyes catch the
    // light on the same side.
    AddFacePart(scene, head, tag + "EyeShine", shine, white, 0.19f * side + 0.02f, 1.68f, 0.04f,
                headCentre);
    AddFacePart(scene, head, tag + "Cheek", cheek, blush, 0.33f * side, 1.49f, 0.0f, headCentre);
  }
  // The smile: a row of dots along a shallow arc.
  constexpr int kDots = 13;
  for (int i = 0; i < kDots; ++i) {
    // Runs from -1 to 1 over the dots: dot 0 gives -1, dot 6 gives 0 and dot 12 gives 1. The ends
    // of the smile sit at height 1.44 and its middle at 1.39.
    const float t = static_cast<float>(i) / (kDots - 1) * 2.0f - 1.0f;
    AddFacePart(scene, head, "Smile" + std::to_string(i), dot, dark, 0.13f * t,
                1.44f - 0.05f * (1.0f - t * t), 0.0f, headCentre);
  }
}

void AddLimbs(Scene& scene, SceneObject& figure) {
  const auto skin = LitColor("SandboxLimbMaterial", {0.95f, 0.86f, 0.74f, 1});
  const auto shoe = LitColor("SandboxFootMaterial", {0.95f, 0.55f, 0.25f, 1});
  const auto arm = MakeEllipsoidMesh({0.11f, 0.30f, 0.11f}, 12, 20);
  const auto foot = MakeEllipsoidMesh({0.19f, 0.09f, 0.26f}, 10, 20);
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    // The names "LeftArm" and "RightArm" and their place directly under the figure are what the
    // animation clips rely on to find the arms. The clips key rotation only, so this position
    // stays in force while they play.
    AddPart(scene, figure, tag + "Arm", arm, skin, {0.66f * side, 0.74f, 0.0f},
            Euler(0.0f, 0.0f, 38.0f * side));
    // Moved toward -Z, the way the figure faces, so the toes show in front of the body.
    AddPart(scene, figure, tag + "Foot", foot, shoe, {0.26f * side, 0.05f, -0.12f});
  }
}

}  // namespace

// Needs no scene, so it can run before one exists. The results are shared pointers: two figures
// built from one prepared body refer to the same mesh and the same canvas texture.
SandboxFigureBody PrepareSandboxFigureBody(int canvasSize) {
  SandboxFigureBody body;
  body.mesh = MakeFigureBodyMesh();
  std::string problem;  // the figure's mesh is well formed; a collider would log any problem
  // The geometry may come back null; BuildSandboxFigure then gives the collider the mesh instead.
  body.geometry = MeshGeometry::Of(body.mesh, problem);
  body.canvas = MakeBodyCanvasTexture(canvasSize);
  return body;
}

Character& BuildSandboxFigure(Scene& scene, SceneObject* parent,
                              const SandboxFigureSettings& settings) {
  // Preparing at settings.canvasSize keeps the texture and the PaintCanvas below at the same size.
  return BuildSandboxFigure(scene, parent, settings, PrepareSandboxFigureBody(settings.canvasSize));
}

// `prepared` must have been made with settings.canvasSize; nothing here compares the two.
Character& BuildSandboxFigure(Scene& scene, SceneObject* parent,
                              const SandboxFigureSettings& settings,
                              const SandboxFigureBody& prepared) {
  SceneObject& figure = scene.CreateObject("Figure", parent);

  SceneObject& body = scene.CreateObject("Body", &figure);
  // Only the body gets the paintable layer; the head, face and limbs keep their default.
  body.SetLayer(settings.layer);
  const std::shared_ptr<Mesh>& mesh = prepared.mesh;
  auto material = std::make_shared<Material>(Shader::Character, "SandboxBodyMaterial");
  material->SetTexture("_MainTex", prepared.canvas);
  material->SetFloat("_OverAlpha", 0.0f);
  material->SetFloat("_ShowOnlyMain", 0.0f);
  auto& renderer = body.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterials.push_back(std::move(material));
  auto& collider = body.AddComponent<MeshCollider>();
  if (prepared.geometry) {
    // Using the prepared collision geometry spares the collider from building it again while the
    // scene is being set up.
    collider.SetSharedGeometry(prepared.geometry);
  } else {
    collider.SetSharedMesh(mesh);
  }

  // Added after the renderer and the collider because it is given references to both.
  auto& canvas = body.AddComponent<PaintCanvas>();
  canvas.targetRenderer = renderer;
  canvas.targetCollider = collider;
  canvas.canvasSize = settings.canvasSize;
  canvas.intColor = {245, 230, 205, 255};
  canvas.color = settings.brushColor;

  const Vec3 headCentre(0.0f, 1.55f, 0.0f);
  // An empty object that only marks the head's position, for Character::headBone.
  SceneObject& head = scene.CreateObject("Head", &figure);
  head.GetTransform().SetLocalPosition(headCentre);
  // The face parts go under this unmoved object, not under Head. FigureFrontPoint returns
  // positions in the figure's space, so a parent at height 1.55 would raise each part by that much
  // again.
  SceneObject& face = scene.CreateObject("Face", &figure);
  AddFace(scene, face, headCentre);
  AddLimbs(scene, figure);

  auto& character = figure.AddComponent<Character>();
  character.paintCanvas = canvas;
  character.coll = collider;
  character.headBone = head.GetTransform();
  // Called after AddLimbs, so the arms that the clips move already exist.
  character.anim = AddSandboxFigureAnimation(figure);
  return character;
}

}  // namespace dabble
