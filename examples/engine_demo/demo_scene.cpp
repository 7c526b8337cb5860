/*
 * Builds the demo scene from generated assets, with no files loaded. Small helpers make the cube
 * mesh, the checker texture and the badge sprite, and others assemble the spinning objects and the
 * button from them. The scene builder creates everything inside one creation batch and starts the
 * tone after that batch has closed.
 */
#include "examples/engine_demo/demo_scene.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "examples/engine_demo/spinner.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_sheet.h"

namespace dabble {
namespace {

// A unit cube centred on the origin. Each face has its own four vertices, 24 in all, because the
// faces meeting at a corner need different normals and texture coordinates there.
std::shared_ptr<Mesh> MakeCube() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "DemoCube";
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes spanning the face.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // Faces along y take x as their first axis, since y would be parallel to n and the cross
    // product zero. For n = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1).
    const glm::vec3 v = glm::cross(n, u);
    // Taken before the face's vertices are added, so it is the index of the first of them.
    const auto base = static_cast<uint32_t>(mesh->positions.size());
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& c : corners) {
      // For that face, the corner (0, 0) lands at (0.5, -0.5, -0.5).
      mesh->positions.push_back(0.5f * n + (c.x - 0.5f) * u + (c.y - 0.5f) * v);
      mesh->normals.push_back(n);
      mesh->uvs.push_back(c);
    }
    // Both triangles follow the corners in the same direction, and u cross v equals n on every
    // face, so all six wind alike relative to their normals.
    AddTriangle(*mesh, base, base + 1, base + 2);
    AddTriangle(*mesh, base, base + 2, base + 3);
  }
  return mesh;
}

std::shared_ptr<Texture2D> MakeChecker(Rgba32 light, Rgba32 dark) {
  constexpr int kSize = 64, kCell = 8;
  auto texture = std::make_shared<Texture2D>(kSize, kSize);
  texture->name = "DemoChecker";
  texture->filter = FilterMode::Point;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The parity of the cell's column plus row picks the colour: pixel (9, 3) is in cell (1, 0),
      // an odd sum, so it is dark.
      texture->SetPixel(x, y, ((x / kCell + y / kCell) % 2) ? dark : light);
    }
  }
  texture->Upload();
  return texture;
}

// Makes a separate material per object, so each has its own tint even when the texture is shared.
// The starting tilt is only an initial rotation; the Spinner keeps turning the object from there.
void AddSpinningMesh(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh,
                     std::shared_ptr<Texture2D> texture, RgbaF tint, glm::vec3 position,
                     glm::vec3 axis, float degreesPerSecond) {
  SceneObject& object = scene.CreateObject(name);
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalRotation(Euler(20.0f, 30.0f, 0.0f));
  auto material = std::make_shared<Material>(Shader::Lit, std::string(name) + "Material");
  material->SetTexture("_MainTex", std::move(texture));
  material->SetColor("_Color", tint);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterials.push_back(std::move(material));
  auto& spinner = object.AddComponent<Spinner>();
  spinner.axis = axis;
  spinner.degreesPerSecond = degreesPerSecond;
}

// A round badge with a soft edge, for the label's inline sprite.
std::shared_ptr<Sprite> MakeBadge() {
  constexpr int kSize = 32;
  auto texture = std::make_shared<Texture2D>(kSize, kSize);
  texture->name = "DemoBadge";
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured from the pixel's centre, so offsets run evenly from -15.5 to 15.5.
      const float dx = static_cast<float>(x) + 0.5f - kSize * 0.5f;
      const float dy = static_cast<float>(y) + 0.5f - kSize * 0.5f;
      // Distance inside a circle of radius 16, used as coverage over the last pixel. Pixel (0, 15)
      // is about 15.51 from the centre, which leaves an edge of 0.49 and a stored alpha of 125.
      // The corners come out negative and are fully transparent.
      const float edge = kSize * 0.5f - std::sqrt(dx * dx + dy * dy);
      const float alpha = edge <= 0.0f ? 0.0f : (edge >= 1.0f ? 1.0f : edge);
      // Adding 0.5 before the cast rounds to the nearest value instead of truncating.
      texture->SetPixel(x, y, {250, 200, 60, static_cast<uint8_t>(alpha * 255.0f + 0.5f)});
    }
  }
  texture->Upload();
  return Sprite::Create(std::move(texture));
}

// A button near the bottom of the screen; its label counts the clicks.
void AddButton(Scene& scene) {
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();

  SceneObject& buttonObject = scene.CreateObject("Button", &canvasObject);
  auto& rect = buttonObject.AddComponent<RectTransform>();
  // Both anchors share one point, halfway across the parent and at its lower edge, from which the
  // offset below lifts the button.
  rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
  rect.sizeDelta = {640.0f, 170.0f};
  rect.SetAnchoredPosition({0.0f, 220.0f});
  auto& background = buttonObject.AddComponent<Image>();
  background.color = RgbaF{0.93f, 0.45f, 0.30f, 1.0f};
  auto& button = buttonObject.AddComponent<Button>();
  button.colors.highlightedColor = RgbaF{1.0f, 0.9f, 0.8f, 1.0f};
  button.colors.pressedColor = RgbaF{0.6f, 0.6f, 0.6f, 1.0f};

  SceneObject& labelObject = scene.CreateObject("Label", &buttonObject);
  auto& labelRect = labelObject.AddComponent<RectTransform>();
  labelRect.anchorMin = {0.0f, 0.0f};
  labelRect.anchorMax = {1.0f, 1.0f};
  // With anchors at opposite corners of the parent, a zero delta makes the label's rectangle match
  // the button's.
  labelRect.sizeDelta = {0.0f, 0.0f};
  auto& label = labelObject.AddComponent<Label>();
  label.fontSize = 64.0f;
  label.alignment = TextAnchor::MiddleCenter;
  label.wordWrap = false;
  label.spriteSheet = std::make_shared<SpriteSheet>();
  // The first sprite, hence index 0 in both the initial text and the text set on a click.
  label.spriteSheet->sprites.push_back(MakeBadge());
  label.text = "<sprite index=0> Press me";

  // The count lives inside the lambda, which has to be mutable to change it. The label is captured
  // by reference, so it must still exist whenever the handler runs.
  button.onClick.Add(&label, [&label, clicks = 0]() mutable {
    ++clicks;
    label.SetText("<sprite index=0> Pressed " + std::to_string(clicks) + "x");
  });
}

}  // namespace

void BuildDemoScene(Scene& scene) {
  // Declared outside the block because it is assigned within the batch but played after the
  // batch's destructor has run.
  AudioSource* tone = nullptr;
  {
    Scene::CreationBatch batch(scene);

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -5.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = RgbaF{0.16f, 0.20f, 0.28f, 1.0f};
    cameraObject.AddComponent<AudioListener>();

    // One texture serves both meshes; their tints tell them apart.
    const auto checker = MakeChecker({240, 232, 214, 255}, {60, 130, 200, 255});
    AddSpinningMesh(scene, "Cube", MakeCube(), checker, RgbaF{1.0f, 0.85f, 0.7f, 1.0f},
                    {0.0f, 1.1f, 0.0f}, {0.0f, 1.0f, 0.0f}, 30.0f);
    // The slanted axis is normalised to unit length for the rotation, and the negative rate turns
    // the sphere backwards about it.
    AddSpinningMesh(scene, "Sphere", MakeEllipsoid("DemoSphere", glm::vec3(0.5f), 16, 32), checker,
                    RgbaF{0.8f, 1.0f, 0.8f, 1.0f}, {0.0f, -1.1f, 0.0f},
                    glm::normalize(glm::vec3(0.3f, 1.0f, 0.0f)), -20.0f);

    AddButton(scene);

    SceneObject& toneObject = scene.CreateObject("Start Tone");
    tone = &toneObject.AddComponent<AudioSource>();
    tone->clip = AudioClip::Tone(660.0f, 0.25f, 0.3f);
    tone->volume = 0.6f;
  }
  // Started once its creation handler has registered it with the audio system.
  tone->Play();
}

}  // namespace dabble
