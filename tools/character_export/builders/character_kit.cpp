/*
 * Shared tools that turn a shape function into a painted, animated character. Work runs in two
 * stages: the first gathers mesh, hit geometry and textures in a PreparedCharacter, and the second
 * places them in a scene. Faces and other surface parts are fixed by casting rays at the prepared
 * geometry, so it must exist before they are added. Clips are sampled from functions of a 0 to 1
 * phase and reach their parts by object name. The last step ties canvas, collider, head and
 * animation to one Character on the root.
 */
#include "tools/character_export/builders/character_kit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "game/frame/character.h"
#include "game/frame/character_animation.h"
#include "game/painting/paint_canvas.h"

namespace dabble {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

std::shared_ptr<Material> LitMaterial(const std::string& name, RgbaF color) {
  auto material = std::make_shared<Material>(Shader::Lit, name);
  material->SetColor("_Color", color);
  return material;
}

// A null mesh gives an empty object, used as a pivot; the material is then ignored. Position,
// rotation and scale are relative to the parent.
SceneObject& AddPart(Scene& scene, SceneObject& parent, const std::string& name,
                     std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position,
                     Quat rotation, Vec3 scale) {
  SceneObject& object = scene.CreateObject(name, &parent);
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalRotation(rotation);
  object.GetTransform().SetLocalScale(scale);
  if (mesh) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.sharedMaterials.push_back(std::move(material));
  }
  return object;
}

// Returns an unfilled spot when there is no geometry or the ray misses. Results are in the mesh's
// own space, which also serves as the parent's space because AddPaintBody leaves the body object
// unmoved.
SurfaceSpot CastOnto(const PreparedCharacter& prepared, Vec3 origin, Vec3 direction) {
  SurfaceSpot spot;
  const MeshGeometry* geometry = prepared.bodyGeometry.get();
  if (!geometry) return spot;
  const auto nearest =
      geometry->Cast(origin, direction, std::numeric_limits<float>::infinity(), true);
  if (!nearest) return spot;
  const Mesh& mesh = geometry->GetMesh();
  spot.hit = true;
  spot.point = origin + direction * nearest->hit.distance;
  spot.normal = glm::normalize(geometry->Interpolate(*nearest, mesh.normals));
  spot.uv = geometry->Interpolate(*nearest, mesh.uvs);
  return spot;
}

// Looks along +z from z = -10, so -z is a character's front. view turns origin and direction
// together, so at stays measured in the turned view's plane.
SurfaceSpot FrontSpot(const PreparedCharacter& prepared, Vec2 at, Quat view) {
  return CastOnto(prepared, view * Vec3(at.x, at.y, -10.0f), view * Vec3(0.0f, 0.0f, 1.0f));
}

SceneObject& AddSurfacePart(Scene& scene, SceneObject& parent, const std::string& name,
                            std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                            const SurfaceSpot& spot, float lift) {
  // LookRotation needs an up that is not parallel to its forward axis, so a normal within about 18
  // degrees of vertical uses z instead.
  const Vec3 up = std::fabs(spot.normal.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Local +z points into the body, so a part's outer side is -z.
  return AddPart(scene, parent, name, std::move(mesh), std::move(material),
                 spot.point + spot.normal * lift, LookRotation(-spot.normal, up));
}

// Eye and cheek sizes scale with eyeSize. Eye objects are named Eye0, Eye1 and so on, the names
// BlinkEyes animates.
void AddFace(Scene& scene, SceneObject& face, const PreparedCharacter& body,
             const FaceLayout& layout) {
  const auto dark = LitMaterial("EyeMaterial", {0.10f, 0.08f, 0.13f, 1});
  const auto white = LitMaterial("ShineMaterial", {1, 1, 1, 1});
  const auto blush = LitMaterial("BlushMaterial", layout.blush);
  const float e = layout.eyeSize;
  const auto eye = MakeEllipsoid("Eye", {e * 0.68f, e, e * 0.42f}, 12, 20);
  const auto shine = MakeEllipsoid("EyeShine", {e * 0.24f, e * 0.24f, e * 0.12f}, 6, 10);
  const auto glint = MakeEllipsoid("EyeGlint", {e * 0.11f, e * 0.11f, e * 0.06f}, 6, 10);
  const auto cheek = MakeEllipsoid("Cheek", {e * 0.95f, e * 0.55f, e * 0.2f}, 8, 16);
  const auto dot = MakeEllipsoid(
      "SmileDot", Vec3(layout.dotRadius, layout.dotRadius, layout.dotRadius * 0.75f), 6, 10);
  for (size_t i = 0; i < layout.eyes.size(); ++i) {
    const std::string tag = "Eye" + std::to_string(i);
    SceneObject& eyeObject = AddSurfacePart(scene, face, tag, eye, dark,
                                            FrontSpot(body, layout.eyes[i], layout.view), e * 0.1f);
    // The highlights ride on the eye (they blink with it), up and to the left, where the light
    // comes from.
    AddPart(scene, eyeObject, tag + "Shine", shine, white, {-e * 0.25f, e * 0.4f, -e * 0.34f});
    AddPart(scene, eyeObject, tag + "Glint", glint, white, {e * 0.22f, -e * 0.3f, -e * 0.38f});
  }
  for (size_t i = 0; i < layout.cheeks.size(); ++i) {
    const SurfaceSpot spot = FrontSpot(body, layout.cheeks[i], layout.view);
    if (spot.hit)
      AddSurfacePart(scene, face, "Cheek" + std::to_string(i), cheek, blush, spot, 0.0f);
  }
  if (!layout.smile) return;
  constexpr int kDots = 15;
  for (int i = 0; i < kDots; ++i) {
    // t runs from -1 to 1, and 1 - t * t dips the middle: with centre y 0.58 and depth 0.04, dot 7
    // sits at 0.54 and the end dots at 0.58.
    const float t = static_cast<float>(i) / (kDots - 1) * 2.0f - 1.0f;
    const Vec2 at =
        layout.smileCentre + Vec2(layout.smileWidth * t, -layout.smileDepth * (1.0f - t * t));
    const SurfaceSpot spot = FrontSpot(body, at, layout.view);
    AddSurfacePart(scene, face, "Smile" + std::to_string(i), dot, dark, spot, 0.0f);
  }
}

void PrepareBody(PreparedCharacter& prepared, std::shared_ptr<Mesh> mesh) {
  std::string problem;  // the builders' meshes are well formed; a collider logs any problem
  // Must come before the move below, which empties mesh. If no geometry results, casts miss and
  // the collider is given the mesh instead.
  prepared.bodyGeometry = MeshGeometry::Of(mesh, problem);
  prepared.body = std::move(mesh);
}

// prepared.canvas must be set, as its middle pixel becomes the canvas's base colour. The returned
// pointers belong to the scene object and last no longer than it.
PaintBody AddPaintBody(Scene& scene, SceneObject& parent, const std::string& name,
                       const PreparedCharacter& prepared, const CharacterSettings& settings) {
  const std::shared_ptr<Mesh>& mesh = prepared.body;
  const std::shared_ptr<Texture2D>& canvasTexture = prepared.canvas;
  PaintBody body;
  SceneObject& object = scene.CreateObject(name, &parent);
  object.SetLayer(settings.layer);
  auto material = std::make_shared<Material>(Shader::Character, name + "Material");
  const Rgba32 base =
      canvasTexture->GetPixel(canvasTexture->Width() / 2, canvasTexture->Height() / 2);
  material->SetTexture("_MainTex", canvasTexture);
  material->SetFloat("_OverAlpha", 0.0f);
  material->SetFloat("_ShowOnlyMain", 0.0f);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.sharedMaterials.push_back(std::move(material));
  auto& collider = object.AddComponent<MeshCollider>();
  if (prepared.bodyGeometry) {
    collider.SetSharedGeometry(prepared.bodyGeometry);
  } else {
    collider.SetSharedMesh(mesh);
  }
  auto& canvas = object.AddComponent<PaintCanvas>();
  canvas.targetRenderer = renderer;
  canvas.targetCollider = collider;
  canvas.canvasSize = settings.canvasSize;
  canvas.intColor = base;
  canvas.color = settings.brushColor;
  body.object = &object;
  body.canvas = &canvas;
  body.collider = &collider;
  return body;
}

Character& FinishCharacter(SceneObject& root, const PaintBody& body, Transform& head,
                           CharacterAnimation& animation) {
  auto& character = root.AddComponent<Character>();
  character.paintCanvas = *body.canvas;
  character.coll = *body.collider;
  character.headBone = head;
  character.anim = animation;
  return character;
}

namespace {

// Calls `visit(uv, texel)` for every texel centre of a size x size texture, row by row.
template <class Visit>
void ForEachTexel(int size, Visit&& visit) {
  const float scale = 1.0f / static_cast<float>(size);
  size_t texel = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x, ++texel) {
      // The half puts the sample at the texel's centre: with size 4, x = 0 gives 0.125 and x = 3
      // gives 0.875, so uv stays off 0 and 1.
      visit(Vec2((static_cast<float>(x) + 0.5f) * scale, (static_cast<float>(y) + 0.5f) * scale),
            texel);
    }
  }
}

}  // namespace

// shade runs for the whole texture before this returns, so it may hold the caller's locals by
// reference.
std::shared_ptr<Texture2D> ShadeTexture(const std::string& name, int size,
                                        const std::function<RgbaF(Vec2 uv, size_t texel)>& shade) {
  auto texture = std::make_shared<Texture2D>(size, size);
  texture->name = name;
  auto pixels = texture->MutablePixels();
  ForEachTexel(size, [&](Vec2 uv, size_t texel) { pixels[texel] = ToRgba32(shade(uv, texel)); });
  texture->MarkAllDirty();
  return texture;
}

// Shares ShadeTexture's texel order, so points[texel] fits a texture of the same size and no
// other.
std::vector<Vec3> TexelPoints(int size, const std::function<Vec3(Vec2 uv)>& surface) {
  std::vector<Vec3> points(static_cast<size_t>(size) * static_cast<size_t>(size));
  ForEachTexel(size, [&](Vec2 uv, size_t texel) { points[texel] = surface(uv); });
  return points;
}

// The edges must differ or the division breaks down. Input beyond them is clamped; a quarter of
// the way gives 0.0625 * 2.5 = 0.156.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

RgbaF Mix(RgbaF a, RgbaF b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

RgbaF Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 255u) / 255.0f,
          static_cast<float>((rgb >> 8) & 255u) / 255.0f, static_cast<float>(rgb & 255u) / 255.0f,
          1};
}

RgbaF Grey(float level) {
  const float l = Clamp01(level);
  return {l, l, l, 1};
}

RgbaF Mask(float inside) { return {Clamp01(inside), 0, 0, 1}; }

ClipBuilder::ClipBuilder(const std::string& name, float length, bool loop)
    : clip(std::make_shared<AnimationClip>()) {
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
}

namespace {

// Finds or adds the bone's entry, so position and rotation set on one bone share it. Use the
// reference at once, as adding another bone may move the list.
BoneCurves& CurvesOf(AnimationClip& clip, const std::string& bone) {
  for (BoneCurves& curves : clip.bones) {
    if (curves.bone == bone) return curves;
  }
  clip.bones.push_back({});
  clip.bones.back().bone = bone;
  return clip.bones.back();
}

template <class T>
void Sample(std::vector<Keyframe<T>>& keys, int steps, float length,
            const std::function<T(float)>& at) {
  keys.clear();
  // Inclusive, so both ends get a key: steps + 1 in all. In a 2 second clip, phase 0.5 is stored
  // at 1.0 while the function sees 0.5.
  for (int i = 0; i <= steps; ++i) {
    const float phase = static_cast<float>(i) / static_cast<float>(steps);
    keys.push_back({phase * length, at(phase)});
  }
}

}  // namespace

void ClipBuilder::Rotation(const std::string& bone, const std::function<Quat(float)>& at) {
  Sample(CurvesOf(*clip, bone).rotation, steps, clip->length, at);
}
void ClipBuilder::Position(const std::string& bone, const std::function<Vec3(float)>& at) {
  Sample(CurvesOf(*clip, bone).position, steps, clip->length, at);
}
void ClipBuilder::Scale(const std::string& bone, const std::function<Vec3(float)>& at) {
  Sample(CurvesOf(*clip, bone).scale, steps, clip->length, at);
}

CellSpot SpotInCell(float gx, float gy) {
  // The same cell gives the same hash, and one byte for each axis places the spot between 0.3 and
  // 0.7 of the cell, away from its borders. The casts go through int so that negative cells
  // convert too.
  const uint32_t h = (static_cast<uint32_t>(static_cast<int>(gx)) * 73856093u ^
                      static_cast<uint32_t>(static_cast<int>(gy)) * 19349663u) *
                     2654435761u;
  return {gx + 0.3f + 0.4f * static_cast<float>((h >> 8) & 255u) / 255.0f,
          gy + 0.3f + 0.4f * static_cast<float>((h >> 16) & 255u) / 255.0f, h};
}

// offset counts in cycles, not radians. A whole number of cycles ends where it began, which a
// looping clip needs.
float Wave(float phase, float cycles, float offset) {
  return std::sin((phase * cycles + offset) * 2.0f * kPi);
}

float HopHeight(float phase) {
  if (phase < 0.2f || phase > 0.8f) return 0.0f;
  // A parabola over phases 0.2 to 0.8: phase 0.35 gives t = 0.25 and height 0.75, and phase 0.5
  // gives the peak of 1.
  const float t = (phase - 0.2f) / 0.6f;
  return 4.0f * t * (1.0f - t);
}

void BlinkEyes(ClipBuilder& clip, int count, float at) {
  for (int i = 0; i < count; ++i) {
    clip.Scale("Eye" + std::to_string(i), [at](float phase) {
      // The eye closes to 0.15 at the chosen phase and is open again 0.05 either side; 0.025 away
      // gives 0.575. With keys 0.1 or more apart, the whole blink can fall between two of them.
      const float d = std::fabs(phase - at);
      return Vec3(1.0f, d < 0.05f ? 0.15f + 0.85f * d / 0.05f : 1.0f, 1.0f);
    });
  }
}

CharacterAnimation& AddCharacterAnimation(SceneObject& root, std::shared_ptr<AnimationClip> idle,
                                          std::shared_ptr<AnimationClip> pose,
                                          std::shared_ptr<AnimationClip> shot) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer base;
  base.name = "Base";
  // Idle must stay first, because defaultState picks it by index.
  base.states = {{"Idle", std::move(idle), 1.0f},
                 {"Pose", std::move(pose), 1.0f},
                 {"Shot", std::move(shot), 1.0f}};
  base.defaultState = 0;
  controller->layers.push_back(std::move(base));
  auto& animator = root.AddComponent<Animator>();
  animator.controller = std::move(controller);
  auto& animation = root.AddComponent<CharacterAnimation>();
  animation.animator = animator;
  return animation;
}

}  // namespace dabble
