// The fish: a plump teal body swept along a gentle curve, seen from the side and swimming to
// the left, with a fan tail, fins, a big glossy eye and pouty lips. It hovers and bobs.
#include <cmath>

#include "tools/character_export/builders/body_surface.h"
#include "tools/character_export/builders/character_kit.h"
#include "tools/character_export/builders/characters.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_shapes.h"
#include "game/frame/character.h"

namespace dabble {
namespace {

// Height of the body's middle. Path, colours, fins and face are set relative to it, but the
// overlay's spot grid uses absolute heights.
constexpr float kSwimHeight = 1.05f;

// The path runs from the head at x = -0.95 to the tail end at 0.8; the sizes swell at key 0.25 and
// taper towards the tail. Built on the first call, then shared.
const SweptBody& FishShape() {
  static const SweptBody shape({{-0.95f, kSwimHeight + 0.02f, 0},
                                {-0.45f, kSwimHeight + 0.05f, 0},
                                {0.1f, kSwimHeight, 0},
                                {0.55f, kSwimHeight - 0.02f, 0},
                                {0.8f, kSwimHeight + 0.02f, 0}},
                               KeyedCurve{{{0.0f, {0.42f, 0.3f, 2}},
                                           {0.25f, {0.56f, 0.36f, 2}},
                                           {0.5f, {0.5f, 0.32f, 2}},
                                           {0.8f, {0.24f, 0.16f, 2}},
                                           {1.0f, {0.12f, 0.09f, 2}}}},
                               {0.38f, 0.1f});
  return shape;
}

Vec3 FishPoint(Vec2 uv) { return FishShape().Point(uv); }

// 1 on the pale belly, 0 on the back.
float BellyAt(Vec3 p) { return 1.0f - SmoothStep(kSwimHeight - 0.25f, kSwimHeight + 0.05f, p.y); }

// Needs one point per texel for this same size. The belly colour is mixed in last so that it
// covers the back's shading.
std::shared_ptr<Texture2D> FishCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("FishCanvas", size, [&points](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0x7FD3E8), Hex(0x4DB6D9), SmoothStep(kSwimHeight, kSwimHeight + 0.45f, p.y));
    return Mix(c, Hex(0xE8FAFF), BellyAt(p));
  });
}

// Overlapping scales: rows of arcs along the body, each row offset by half a scale.
float ScaleEdge(Vec2 uv, const Vec3& p) {
  const float along = p.x / 0.22f;
  const float around = uv.x * 3.0f * 6.2832f * 0.5f / 0.22f;  // about the cut's length
  const float row = std::floor(around);
  // Odd rows shift by half a scale: at along = 0.25 an even row gives fx = -0.25 and an odd row
  // 0.25. The floor below keeps the fraction positive for negative x.
  const float shifted = along + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
  const float fx = shifted - std::floor(shifted) - 0.5f;
  const float fy = around - row;
  const float arc = std::hypot(fx, fy * 0.9f);
  // A ring about the middle of the row's lower edge. With fx = 0, fy = 0.5 gives arc 0.45 and a
  // full rim, while fy = 0.2 gives 0.18 and none.
  return SmoothStep(0.36f, 0.44f, arc) * (1.0f - SmoothStep(0.5f, 0.58f, arc));
}

std::shared_ptr<Mesh> FinMesh(Vec3 radii) { return MakeEllipsoid("FishFin", radii, 10, 20); }

}  // namespace

// PrepareFish must have filled the prepared data first, as AddPaintBody reads a pixel of its
// canvas. The clips find moving parts by name, so rename both together.
Character& BuildFish(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                     const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Fish", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({-0.55f, kSwimHeight + 0.1f, 0.0f});

  const auto fin = LitMaterial("FishFinMaterial", Hex(0xFF9F6B));
  const auto lip = LitMaterial("FishLipMaterial", Hex(0xFF7A8A));
  // An empty pivot at the tail joint, so that turning it swings both lobes.
  SceneObject& tail =
      AddPart(scene, rig, "Tail", nullptr, nullptr, {0.82f, kSwimHeight + 0.02f, 0.0f});
  for (const float side : {-1.0f, 1.0f}) {
    AddPart(scene, tail, side < 0 ? "TailLobeLow" : "TailLobeHigh", FinMesh({0.3f, 0.13f, 0.04f}),
            fin, {0.2f, 0.16f * side, 0.0f}, Euler(0.0f, 0.0f, 38.0f * side));
  }
  AddPart(scene, rig, "DorsalFin", FinMesh({0.34f, 0.2f, 0.04f}), fin,
          {0.0f, kSwimHeight + 0.5f, 0.0f}, Euler(0.0f, 0.0f, -12.0f));
  AddPart(scene, rig, "BellyFin", FinMesh({0.18f, 0.1f, 0.035f}), fin,
          {0.05f, kSwimHeight - 0.48f, 0.0f}, Euler(0.0f, 0.0f, 20.0f));
  // The fin is offset from this pivot, so it flaps from near its front end and not about its
  // middle.
  SceneObject& sideFin = AddPart(scene, rig, "SideFinPivot", nullptr, nullptr,
                                 {-0.2f, kSwimHeight - 0.1f, -0.33f}, Euler(0.0f, -15.0f, 0.0f));
  AddPart(scene, sideFin, "SideFin", FinMesh({0.2f, 0.1f, 0.03f}), fin, {0.16f, -0.04f, 0.0f},
          Euler(0.0f, 0.0f, 25.0f));
  // The ray runs along +x from ahead of the nose, and the negative lift sinks the lips slightly
  // into the skin.
  AddSurfacePart(scene, rig, "Lips", MakeEllipsoid("FishLips", {0.08f, 0.07f, 0.05f}, 10, 16), lip,
                 CastOnto(prepared, {-3.0f, kSwimHeight - 0.08f, -0.06f}, {1, 0, 0}), -0.01f);

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  // One eye, as the face is cast onto the flank towards -z; the BlinkEyes count of 1 must match.
  layout.eyes = {{-0.62f, kSwimHeight + 0.12f}};
  layout.eyeSize = 0.13f;
  layout.cheeks = {{-0.45f, kSwimHeight - 0.12f}};
  layout.smileCentre = {-0.8f, kSwimHeight - 0.1f};
  layout.smileWidth = 0.05f;
  layout.smileDepth = 0.02f;
  layout.dotRadius = 0.016f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.0f, true);
  // Two whole sweeps per clip, so the last key equals the first and the loop closes without a
  // jump.
  idle.Rotation("Tail", [](float t) { return Euler(0.0f, 18.0f * Wave(t, 2.0f), 0.0f); });
  idle.Rotation("SideFinPivot",
                [](float t) { return Euler(0.0f, -15.0f - 15.0f * Wave(t, 2.0f), 0.0f); });
  idle.Rotation("DorsalFin", [](float t) { return Euler(0.0f, 0.0f, -12.0f + 5.0f * Wave(t)); });
  BlinkEyes(idle, 1, 0.7f);
  ClipBuilder pose("Pose", 1.2f, true);
  pose.Rotation("Tail", [](float t) { return Euler(0.0f, 28.0f * Wave(t, 2.0f), 0.0f); });
  pose.Rotation("SideFinPivot",
                [](float t) { return Euler(0.0f, -15.0f - 25.0f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(pose, 1, 0.4f);
  ClipBuilder shot("Shot", 1.0f, true);
  // Hop and tilt share HopHeight, so the fish is level again when it lands at phase 0.8. Moving
  // Rig leaves the root's own position alone.
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  shot.Rotation("Rig", [](float t) { return Euler(0.0f, 0.0f, -10.0f * HopHeight(t)); });
  shot.Rotation("Tail", [](float t) { return Euler(0.0f, 35.0f * Wave(t, 3.0f), 0.0f); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareFish(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  // Mesh and texel points both come from FishPoint, which keeps painted details in register with
  // the surface.
  PrepareBody(prepared, BuildSurfaceMesh("FishBody", &FishPoint, 96, 128));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &FishPoint);
  prepared.canvas = FishCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("FishScales", size, [&points](Vec2 uv, size_t texel) {
      return Grey(1.0f - 0.4f * ScaleEdge(uv, points[texel]));
    });
  }
  // Soft bands around the body, clownfish style.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("FishBands", size, [&points](Vec2, size_t texel) {
      const float x = points[texel].x;
      // At x = -0.3 the nearer band centre is 0.05 away, so the level is 0.5; beyond 0.11 it is 1.
      const float band = std::fmin(std::fabs(x + 0.35f), std::fabs(x - 0.35f));
      return Grey(1.0f - 0.5f * (1.0f - SmoothStep(0.08f, 0.11f, band)));
    });
  }
  // The scale stencil: paint fills the scales and leaves their rims bare.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("FishScaleStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(1.0f - ScaleEdge(uv, points[texel]));
    });
  }
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("FishSpots", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      // Snaps to the nearest centre of a 0.22 grid, ignoring z, so both flanks match: x = 0.25
      // snaps to 0.22, and 0.03 off is inside the spot.
      const float cx = std::round(p.x / 0.22f) * 0.22f, cy = std::round(p.y / 0.22f) * 0.22f;
      RgbaF c{1, 1, 1, 0};
      c.a = 0.85f * (1.0f - SmoothStep(0.04f, 0.05f, std::hypot(p.x - cx, p.y - cy))) *
            (1.0f - BellyAt(p));
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
