// The snail: a round coiled shell, one tube swept along a widening spiral and seen from the
// side, riding on a soft peach body that lifts its head to the left, with eyes on stalks.
#include <cmath>
#include <vector>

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
// The shell's centre; the spiral winds out from it clockwise as seen from the front.
constexpr float kShellX = 0.2f, kShellY = 0.92f;
constexpr float kTurns = 2.5f;
constexpr float kStartRadius = 0.055f;
constexpr float kGrowth = 2.35f;  // the spiral's radius grows this much each turn
// The tube's radius as a share of the spiral's: adjacent coils just touch.
constexpr float kTubeShare = 0.45f;

// The spiral's radius and point at turn t (0..kTurns).
float SpiralRadius(float t) { return kStartRadius * std::pow(kGrowth, t); }
Vec3 SpiralPoint(float t) {
  const float r = SpiralRadius(t);
  const float angle = t * kTwoPi;
  return {kShellX + r * std::sin(angle), kShellY + r * std::cos(angle), 0.0f};
}

struct Spiral {
  std::vector<Vec3> spine;
  KeyedCurve radii;
};

const Spiral& ShellSpiral() {
  static const Spiral spiral = [] {
    Spiral s;
    constexpr int kPoints = 96;
    std::vector<float> lengths{0.0f};
    for (int i = 0; i <= kPoints; ++i) {
      s.spine.push_back(SpiralPoint(kTurns * static_cast<float>(i) / kPoints));
      if (i > 0) {
        const Vec3 d = s.spine[static_cast<size_t>(i)] - s.spine[static_cast<size_t>(i - 1)];
        lengths.push_back(lengths.back() + std::sqrt(d.x * d.x + d.y * d.y));
      }
    }
    for (int i = 0; i <= kPoints; i += 4) {
      const float r = SpiralRadius(kTurns * static_cast<float>(i) / kPoints) * kTubeShare;
      // Deeper than wide: the shell is plump seen from above.
      s.radii.keys.push_back({lengths[static_cast<size_t>(i)] / lengths.back(), {r, r * 1.35f, 2}});
    }
    return s;
  }();
  return spiral;
}

const SweptBody& ShellShape() {
  static const SweptBody shape(ShellSpiral().spine, ShellSpiral().radii, {0.04f, 0.22f});
  return shape;
}

Vec3 ShellPoint(Vec2 uv) { return ShellShape().Point(uv); }

// Along the tube (0 at the centre of the coil, 1 at its mouth) and around it (0 on the front
// face, 1 at the back): every texel of the shell knows where it lies on the coil.
float AlongAt(Vec2 uv) { return uv.y; }
float FrontAt(Vec2 uv) { return std::fabs(uv.x - 0.5f) * 2.0f; }

std::shared_ptr<Texture2D> ShellCanvas(int size) {
  return ShadeTexture("SnailCanvas", size, [](Vec2 uv, size_t) {
    // Cream with soft caramel growth lines across the coil.
    const float lines = 0.5f + 0.5f * std::cos(AlongAt(uv) * kTwoPi * 26.0f);
    RgbaF c = Mix(Hex(0xFBE7C6), Hex(0xF1CF9E), 0.45f * SmoothStep(0.6f, 1.0f, lines));
    return Mix(c, Hex(0xE8C08A), 0.5f * SmoothStep(0.75f, 1.0f, FrontAt(uv)));
  });
}

// The spiral band: the middle of the coil's front face, all the way round.
float BandAt(Vec2 uv) {
  return (1.0f - SmoothStep(0.26f, 0.32f, FrontAt(uv))) * SmoothStep(0.02f, 0.06f, AlongAt(uv));
}

// Dots in rows along the coil, their size following the tube's.
float DotAt(Vec2 uv) {
  const float along = AlongAt(uv) * 34.0f;
  const float around = FrontAt(uv) * 5.0f;
  const float row = std::round(around);
  const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f;
  const float fx = along + shift - std::round(along + shift), fy = around - row;
  return 1.0f - SmoothStep(0.22f, 0.3f, std::hypot(fx, fy * 0.8f));
}

// The soft body: a tube along the ground that lifts into the head at the left.
const SweptBody& FootShape() {
  static const SweptBody shape({{0.95f, 0.1f, 0},
                                {0.5f, 0.13f, 0},
                                {-0.1f, 0.16f, 0},
                                {-0.5f, 0.22f, 0},
                                {-0.72f, 0.45f, 0},
                                {-0.78f, 0.78f, 0}},
                               KeyedCurve{{{0.0f, {0.05f, 0.1f, 2}},
                                           {0.25f, {0.12f, 0.24f, 2.6f}},
                                           {0.6f, {0.15f, 0.26f, 2.6f}},
                                           {0.8f, {0.16f, 0.2f, 2}},
                                           {1.0f, {0.22f, 0.22f, 2}}}},
                               {0.2f, 0.2f});
  return shape;
}

constexpr Vec3 kHeadCentre{-0.77f, 0.6f, 0.0f};
constexpr float kHeadRadius = 0.22f;

// A point on the head's front, (x, y) across it in head radii.
Vec3 HeadFront(float x, float y) {
  const float z = -std::sqrt(std::fmax(0.0f, 1.0f - x * x - y * y));
  return kHeadCentre + Vec3(x, y, z) * kHeadRadius;
}

}  // namespace

Character& BuildSnail(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Snail", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition(kHeadCentre);

  const auto skin = LitMaterial("SnailSkinMaterial", Hex(0xFFCFA8));
  const auto dark = LitMaterial("SnailEyeMaterial", {0.10f, 0.08f, 0.13f, 1});
  const auto white = LitMaterial("SnailShineMaterial", {1, 1, 1, 1});
  const auto blush = LitMaterial("SnailBlushMaterial", {1.0f, 0.55f, 0.6f, 1});
  AddPart(scene, rig, "Foot",
          BuildSurfaceMesh(
              "SnailFoot", [](Vec2 uv) { return FootShape().Point(uv); }, 64, 32),
          skin, {0.0f, 0.0f, 0.0f});

  // Eyes on stalks: each stalk pivots at the top of the head, its eye at the tip.
  const auto stalk = MakeEllipsoid("SnailStalk", {0.035f, 0.2f, 0.035f}, 8, 12);
  const auto eye = MakeEllipsoid("SnailEye", {0.085f, 0.1f, 0.07f}, 12, 20);
  const auto shine = MakeEllipsoid("SnailEyeShine", {0.026f, 0.026f, 0.012f}, 6, 10);
  const auto glint = MakeEllipsoid("SnailEyeGlint", {0.012f, 0.012f, 0.006f}, 6, 10);
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    SceneObject& pivot = AddPart(scene, head, "Stalk" + std::to_string(i), nullptr, nullptr,
                                 {0.07f * side, 0.16f, -0.04f}, Euler(0.0f, 0.0f, -16.0f * side));
    AddPart(scene, pivot, "StalkStem" + std::to_string(i), stalk, skin, {0.0f, 0.17f, 0.0f});
    SceneObject& eyeObject =
        AddPart(scene, pivot, "Eye" + std::to_string(i), eye, dark, {0.0f, 0.4f, -0.02f});
    AddPart(scene, eyeObject, "EyeShine" + std::to_string(i), shine, white,
            {-0.028f, 0.038f, -0.06f});
    AddPart(scene, eyeObject, "EyeGlint" + std::to_string(i), glint, white,
            {0.026f, -0.03f, -0.064f});
  }
  // Blushing cheeks and a dotted smile on the head's front.
  SceneObject& face = scene.CreateObject("Face", &rig);
  const auto cheek = MakeEllipsoid("SnailCheek", {0.06f, 0.035f, 0.015f}, 8, 16);
  const auto dot = MakeEllipsoid("SnailSmileDot", {0.014f, 0.014f, 0.01f}, 6, 10);
  for (const float side : {-1.0f, 1.0f}) {
    const Vec3 at = HeadFront(0.52f * side, -0.08f);
    AddPart(scene, face, side < 0 ? "Cheek0" : "Cheek1", cheek, blush, at,
            LookRotation(glm::normalize(kHeadCentre - at), Vec3(0, 1, 0)));
  }
  constexpr int kDots = 11;
  for (int i = 0; i < kDots; ++i) {
    const float t = static_cast<float>(i) / (kDots - 1) * 2.0f - 1.0f;
    const Vec3 at = HeadFront(0.3f * t, -0.22f - 0.12f * (1.0f - t * t));
    AddPart(scene, face, "Smile" + std::to_string(i), dot, dark, at,
            LookRotation(glm::normalize(kHeadCentre - at), Vec3(0, 1, 0)));
  }

  ClipBuilder idle("Idle", 2.6f, true);
  idle.Rotation("Stalk0", [](float t) { return Euler(0.0f, 0.0f, 16.0f + 6.0f * Wave(t)); });
  idle.Rotation("Stalk1",
                [](float t) { return Euler(0.0f, 0.0f, -16.0f - 6.0f * Wave(t, 1.0f, 0.3f)); });
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.006f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.4f, true);
  pose.Rotation("Stalk0", [](float t) { return Euler(0.0f, 0.0f, 16.0f + 14.0f * Wave(t)); });
  pose.Rotation("Stalk1", [](float t) { return Euler(0.0f, 0.0f, -16.0f - 14.0f * Wave(t)); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.22f * HopHeight(t), 0.0f); });
  shot.Rotation("Stalk0", [](float t) { return Euler(0.0f, 0.0f, 16.0f + 30.0f * HopHeight(t)); });
  shot.Rotation("Stalk1", [](float t) { return Euler(0.0f, 0.0f, -16.0f - 30.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareSnail(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("SnailShell", &ShellPoint, 192, 40));
  const int size = settings.canvasSize;
  prepared.canvas = ShellCanvas(size);
  CharacterPaintAssets& assets = prepared.paint;
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("SnailDots", size,
                                  [](Vec2 uv, size_t) { return Grey(1.0f - 0.4f * DotAt(uv)); });
  }
  // Bands across the coil, as the shell's growth lines.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("SnailGrowthBands", size, [](Vec2 uv, size_t) {
      const float lines = 0.5f + 0.5f * std::cos(AlongAt(uv) * kTwoPi * 26.0f);
      return Grey(1.0f - 0.3f * SmoothStep(0.4f, 0.8f, lines));
    });
  }
  if (settings.Wants(kStencilLayer)) {
    assets.stencil =
        ShadeTexture("SnailSpiralStencil", size, [](Vec2 uv, size_t) { return Mask(BandAt(uv)); });
  }
  // Thin golden lines along both edges of the spiral band.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("SnailGoldLines", size, [](Vec2 uv, size_t) {
      RgbaF c = Hex(0xFFD43B);
      const float edge = FrontAt(uv);
      c.a = SmoothStep(0.33f, 0.36f, edge) * (1.0f - SmoothStep(0.4f, 0.43f, edge)) *
            SmoothStep(0.05f, 0.1f, AlongAt(uv));
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
