#pragma once
// A scene with one painted character: a camera, a mesh renderer whose material shows the canvas,
// a box collider, the canvas and both paint actions bound to it, all on the null devices.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_device.h"
#include "game/painting/paint_action_circle.h"
#include "game/painting/paint_action_circle_spilling.h"
#include "game/painting/paint_canvas.h"

namespace dabble::test {

inline std::shared_ptr<Texture2D> TextureOf(int size, const std::vector<Rgba32>& pixels) {
  auto t = std::make_shared<Texture2D>(size, size);
  t->Write(pixels);
  return t;
}

inline std::shared_ptr<Texture2D> UniformTexture(int size, Rgba32 c) {
  return TextureOf(size, std::vector<Rgba32>(static_cast<size_t>(size) * size, c));
}

struct PaintScene {
  // `authored`: the texture the material already carries under "_MainTex" (none: the canvas
  // creates one filled with `intColor`).
  explicit PaintScene(int size, std::shared_ptr<Texture2D> authored = nullptr,
                      Rgba32 intColor = {0, 0, 0, 0}) {
    scene.GetLog().ClearSinks();
    scene.GetScreen() = {64, 64};
    scene.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& body = scene.CreateObject("Body");
    renderer = &body.AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<Mesh>();
    renderer->mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    renderer->mesh->uvs = {{0, 0}, {1, 0}, {0, 1}};
    renderer->mesh->indices = {0, 1, 2};
    shared = std::make_shared<Material>(Shader::Character, "Body");
    if (authored) shared->SetTexture("_MainTex", authored);
    renderer->sharedMaterials = {shared};
    collider = &body.AddComponent<BoxCollider>();
    collider->SetEnabled(false);
    canvas = &body.AddComponent<PaintCanvas>();
    canvas->targetRenderer = *renderer;
    canvas->targetCollider = *collider;
    canvas->canvasSize = size;
    canvas->intColor = intColor;
    SceneObject& brush = scene.CreateObject("Brush");
    soft = &brush.AddComponent<PaintActionCircle>();
    spilling = &brush.AddComponent<PaintActionCircleSpilling>();
    soft->SetCanvas(*canvas);
    spilling->SetCanvas(*canvas);
  }

  NullRenderDevice& Device() {
    return static_cast<NullRenderDevice&>(scene.Service<RenderDevice>());
  }
  // The material instance that shows the canvas.
  Material& Shown() { return *renderer->GetMaterial(0); }
  float OverAlpha() { return Shown().GetFloat("_OverAlpha", -1.0f); }
  std::vector<Rgba32> Working() const {
    auto px = canvas->Pixels().Pixels();
    return {px.begin(), px.end()};
  }
  std::vector<Rgba32> InTexture() const {
    auto px = canvas->Canvas()->Pixels();
    return {px.begin(), px.end()};
  }

  Scene scene;
  MeshRenderer* renderer = nullptr;
  std::shared_ptr<Material> shared;
  BoxCollider* collider = nullptr;
  PaintCanvas* canvas = nullptr;
  PaintActionCircle* soft = nullptr;
  PaintActionCircleSpilling* spilling = nullptr;
};

}  // namespace dabble::test
