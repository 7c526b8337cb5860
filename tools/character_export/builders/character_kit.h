#pragma once
// The pieces every character is assembled from: the paintable body (one mesh with its canvas,
// material and collider), small unpainted parts placed on the body's surface, the friendly
// face, canvas-sized textures painted in the body's texture space, and the animation states.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/character_settings.h"
#include "tools/character_export/builders/characters.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture_2d.h"

namespace dabble {

class Character;
class CharacterAnimation;
class MeshCollider;
class MeshRenderer;
class PaintCanvas;

std::shared_ptr<Material> LitMaterial(const std::string& name, RgbaF color);

// A child of `parent` drawing `mesh` with `material`, placed locally.
SceneObject& AddPart(Scene& scene, SceneObject& parent, const std::string& name,
                     std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position,
                     Quat rotation = Quat(1, 0, 0, 0), Vec3 scale = Vec3(1.0f));

// Where a ray meets the prepared body (through its collision tree, both faces): the nearest
// hit's point, interpolated normal and texture coordinate.
struct SurfaceSpot {
  bool hit = false;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 0.0f, -1.0f};
  Vec2 uv{0.0f};
};
SurfaceSpot CastOnto(const PreparedCharacter& prepared, Vec3 origin, Vec3 direction);

// A part sitting on the surface at `spot`, pushed out by `lift` along its normal, its +Z
// pointing into the surface.
SceneObject& AddSurfacePart(Scene& scene, SceneObject& parent, const std::string& name,
                            std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                            const SurfaceSpot& spot, float lift);

// Where the face goes: the eyes, cheeks and smile are given as (x, y) on the body's front as
// seen along `view` (identity: from -Z); each is found by a ray onto the body. Sizes are world
// units.
struct FaceLayout {
  Quat view{1, 0, 0, 0};
  std::vector<Vec2> eyes;
  float eyeSize = 0.09f;  // eye height
  std::vector<Vec2> cheeks;
  bool smile = true;
  Vec2 smileCentre{0.0f, 1.44f};
  float smileWidth = 0.13f;  // half width
  float smileDepth = 0.05f;
  float dotRadius = 0.02f;
  RgbaF blush{1.0f, 0.55f, 0.6f, 1};
};
// The body's front at (x, y) as seen along `view`.
SurfaceSpot FrontSpot(const PreparedCharacter& prepared, Vec2 at, Quat view = Quat(1, 0, 0, 0));
// Glossy dark eyes with highlights up and to the left, blushing cheeks and a dotted smile,
// under `face`. The eyes are named "Eye0", "Eye1", ... (BlinkEyes scales them).
void AddFace(Scene& scene, SceneObject& face, const PreparedCharacter& body,
             const FaceLayout& layout);

// Sets the prepared body to `mesh`, with its collision tree.
void PrepareBody(PreparedCharacter& prepared, std::shared_ptr<Mesh> mesh);

// The paintable body object: MeshRenderer with the Character material showing the prepared
// skin, MeshCollider on the prepared body and the PaintCanvas on both.
struct PaintBody {
  SceneObject* object = nullptr;
  PaintCanvas* canvas = nullptr;
  MeshCollider* collider = nullptr;
};
PaintBody AddPaintBody(Scene& scene, SceneObject& parent, const std::string& name,
                       const PreparedCharacter& prepared, const CharacterSettings& settings);

// The character component on `root`, tying the body, the head bone and the animation together.
Character& FinishCharacter(SceneObject& root, const PaintBody& body, Transform& head,
                           CharacterAnimation& animation);

// ---- textures in the body's texture space ----
// A size x size texture whose texel (x, y) is `shade` at the texel centre's coordinate and the
// texel's index x + y * size (into maps such as TexelPoints').
std::shared_ptr<Texture2D> ShadeTexture(const std::string& name, int size,
                                        const std::function<RgbaF(Vec2 uv, size_t texel)>& shade);
// `surface` at every texel centre that ShadeTexture shades, by texel index: the body's points,
// found once for the skin and all the level textures.
std::vector<Vec3> TexelPoints(int size, const std::function<Vec3(Vec2 uv)>& surface);
float SmoothStep(float edge0, float edge1, float x);
RgbaF Mix(RgbaF a, RgbaF b, float t);
RgbaF Hex(uint32_t rgb);  // 0xRRGGBB, opaque
// A grey level for patterns (multiplied into the brush colour) and a red mask for stencils.
RgbaF Grey(float level);
RgbaF Mask(float inside);
// A spot scattered in the grid cell (gx, gy) (whole numbers): its centre, jittered within the
// middle 0.4 of the cell, and the cell's hash for choosing among variants.
struct CellSpot {
  float cx, cy;
  uint32_t hash;
};
CellSpot SpotInCell(float gx, float gy);

// ---- animation ----
// A clip of `length` seconds built from motions sampled at even steps (each a function of the
// clip's phase 0..1 returning the bone's local value).
struct ClipBuilder {
  std::shared_ptr<AnimationClip> clip;
  int steps = 48;

  ClipBuilder(const std::string& name, float length, bool loop);
  void Rotation(const std::string& bone, const std::function<Quat(float phase)>& at);
  void Position(const std::string& bone, const std::function<Vec3(float phase)>& at);
  void Scale(const std::string& bone, const std::function<Vec3(float phase)>& at);
};
// 0..1 -> a full sine wave, shifted by `offset` of a cycle.
float Wave(float phase, float cycles = 1.0f, float offset = 0.0f);
// A hop over the phase: height 0 -> 1 -> 0 in the middle part, with landing squash in scale.
float HopHeight(float phase);

// A quick blink of eyes "Eye0".."Eye<count-1>" around phase `at`.
void BlinkEyes(ClipBuilder& clip, int count, float at);

// Adds the animator with states "Idle", "Pose" and "Shot" (layer 0) and the animation driver.
CharacterAnimation& AddCharacterAnimation(SceneObject& root, std::shared_ptr<AnimationClip> idle,
                                          std::shared_ptr<AnimationClip> pose,
                                          std::shared_ptr<AnimationClip> shot);

}  // namespace dabble
