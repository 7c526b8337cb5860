// The rocket: a round-nosed toy rocket standing on its nozzle, one revolved surface with two
// swept-back fins at its sides in its relief, a porthole, a friendly face and a flickering
// flame.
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

constexpr float kTwoPi = 6.2831853f;
constexpr float kHalfPi = 1.5707963f;

// Angle around the body: 0 in front (-Z), negative towards -X (the left seen from the front).
float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

// How far the fin on the side of `angle` stands out at this height, as a share of the body's
// radius: a thin blade (by angle) whose outer edge sweeps back up from low on the body.
float FinShare(float angle, float height) {
  const float s = (std::fabs(angle) - kHalfPi) / 0.15f;
  const float blade = std::exp(-s * s);
  const float rise = SmoothStep(0.24f, 0.42f, height);
  const float sweep = 1.0f - SmoothStep(0.45f, 1.1f, height);
  return 0.95f * blade * rise * sweep;
}

const RevolvedBody& RocketShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.00f, 0.2f, 0},
                       {0.28f, 0.21f, 0},
                       {0.4f, 0.3f, 0},
                       {0.45f, 0.55f, 0},
                       {0.46f, 0.95f, 0},
                       {0.43f, 1.3f, 0},
                       {0.35f, 1.6f, 0},
                       {0.21f, 1.86f, 0},
                       {0.07f, 2.01f, 0},
                       {0.00f, 2.04f, 0}});
    body.relief = [](Vec2 uv, float height) { return 1.0f + FinShare(AngleOf(uv), height); };
    return body;
  }();
  return shape;
}

Vec3 RocketPoint(Vec2 uv) { return RocketShape().Point(uv); }

// 0..1 on a fin: the left one (towards -X) for side -1, the right one for +1.
float FinAt(Vec2 uv, float height, float side) {
  const float angle = AngleOf(uv);
  if (angle * side < 0.0f) return 0.0f;
  return SmoothStep(0.08f, 0.2f, FinShare(angle, height));
}

std::shared_ptr<Texture2D> RocketCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("RocketCanvas", size, [&points](Vec2 uv, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0xF4F6FA), Hex(0xFFFFFF), SmoothStep(0.3f, 1.6f, p.y));
    // A red nose cone and a blue band round the waist.
    c = Mix(c, Hex(0xE63946), SmoothStep(1.62f, 1.66f, p.y));
    const float band = SmoothStep(0.74f, 0.76f, p.y) * (1.0f - SmoothStep(0.82f, 0.84f, p.y));
    c = Mix(c, Hex(0x4C6EF5), band);
    const float fin = std::fmax(FinAt(uv, p.y, -1.0f), FinAt(uv, p.y, 1.0f));
    return Mix(c, Hex(0xD5DBE6), fin);
  });
}

}  // namespace

Character& BuildRocket(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                       const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Rocket", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.3f, 0.0f});

  const auto metal = LitMaterial("RocketMetalMaterial", Hex(0xAEB6C4));
  const auto glass = LitMaterial("RocketGlassMaterial", Hex(0x8FD3FF));
  const auto shine = LitMaterial("RocketShineMaterial", Hex(0xFFFFFF));
  const auto flame = LitMaterial("RocketFlameMaterial", Hex(0xFFC300));
  const auto flameCore = LitMaterial("RocketFlameCoreMaterial", Hex(0xFFF1B8));
  // The nozzle it stands on, and a small flame peeking out under it.
  RevolvedBody nozzle(
      {{0.0f, 0.0f, 0}, {0.2f, 0.0f, 0}, {0.24f, 0.06f, 0}, {0.26f, 0.22f, 0}, {0.0f, 0.23f, 0}});
  AddPart(scene, rig, "Nozzle",
          BuildSurfaceMesh(
              "RocketNozzle", [&](Vec2 uv) { return nozzle.Point(uv); }, 16, 32),
          metal, {0.0f, 0.0f, 0.0f});
  SceneObject& flameObject = AddPart(scene, rig, "Flame", nullptr, nullptr, {0.0f, 0.05f, -0.2f});
  AddPart(scene, flameObject, "FlameOuter",
          MakeEllipsoid("RocketFlame", {0.1f, 0.07f, 0.05f}, 10, 16), flame, {0.0f, 0.0f, 0.0f});
  AddPart(scene, flameObject, "FlameCore",
          MakeEllipsoid("RocketFlameCore", {0.055f, 0.04f, 0.03f}, 8, 12), flameCore,
          {0.0f, 0.0f, -0.03f});
  // The porthole: a metal rim round a glass pane with a glint.
  const SurfaceSpot port = FrontSpot(prepared, {0.0f, 1.36f});
  SceneObject& porthole = AddSurfacePart(scene, rig, "Porthole", nullptr, nullptr, port, 0.0f);
  AddPart(scene, porthole, "Rim", MakeEllipsoid("RocketRim", {0.15f, 0.15f, 0.04f}, 10, 24), metal,
          {0.0f, 0.0f, 0.0f});
  AddPart(scene, porthole, "Pane", MakeEllipsoid("RocketPane", {0.11f, 0.11f, 0.035f}, 10, 24),
          glass, {0.0f, 0.0f, -0.015f});
  AddPart(scene, porthole, "PaneShine",
          MakeEllipsoid("RocketPaneShine", {0.035f, 0.025f, 0.01f}, 6, 10), shine,
          {-0.04f, 0.045f, -0.045f}, Euler(0.0f, 0.0f, 30.0f));

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.15f, 1.04f}, {0.15f, 1.04f}};
  layout.eyeSize = 0.085f;
  layout.cheeks = {{-0.28f, 0.92f}, {0.28f, 0.92f}};
  layout.smileCentre = {0.0f, 0.93f};
  layout.smileWidth = 0.09f;
  layout.smileDepth = 0.04f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.0f, true);
  idle.Scale("Flame", [](float t) {
    const float f = 1.0f + 0.18f * Wave(t, 6.0f) + 0.08f * Wave(t, 11.0f, 0.3f);
    return Vec3(1.0f, f, 1.0f);
  });
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.008f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.2f, true);
  pose.Scale("Flame", [](float t) { return Vec3(1.2f, 1.4f + 0.3f * Wave(t, 5.0f), 1.2f); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.45f * HopHeight(t), 0.0f); });
  shot.Scale("Flame", [](float t) {
    const float f = 1.0f + 2.2f * HopHeight(t);
    return Vec3(1.0f + 0.3f * HopHeight(t), f, 1.0f);
  });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareRocket(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("RocketBody", &RocketPoint, 112, 256));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &RocketPoint);
  prepared.canvas = RocketCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Racing stripes slanting across the fins.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("RocketFinStripes", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      const float band = 0.5f + 0.5f * std::cos((std::fabs(p.x) * 0.8f + p.y) * 28.0f);
      return Grey(1.0f - 0.4f * SmoothStep(0.45f, 0.6f, band));
    });
  }
  // Little dots, as of rivets.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("RocketRivets", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      const float x = p.x / 0.09f, y = p.y / 0.09f;
      const float d = std::hypot(x - std::round(x), y - std::round(y));
      return Grey(1.0f - 0.35f * (1.0f - SmoothStep(0.18f, 0.24f, d)));
    });
  }
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("RocketLeftFinStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(FinAt(uv, points[texel].y, -1.0f));
    });
  }
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("RocketRightFinStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(FinAt(uv, points[texel].y, 1.0f));
    });
  }
  // A golden flower on the belly.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("RocketFlower", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      if (p.z > 0.0f) return RgbaF{0, 0, 0, 0};
      const float x = p.x, y = p.y - 0.55f;
      const float angle = std::atan2(y, x), r = std::hypot(x, y);
      const float petal = 0.11f + 0.07f * std::cos(5.0f * (angle - kHalfPi));
      RgbaF c = Hex(0xFFD43B);
      c.a = 1.0f - SmoothStep(petal - 0.01f, petal + 0.01f, r);
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
