// The submarine: a chubby toy submarine, one round hull swept from nose to tail, turned
// three-quarters toward the viewer, with a row of portholes on each side (part of the canvas:
// glass paint, or kept clean by the stencil), a face on the nose, and unpainted trim: the
// tower with its periscope, fins, a propeller that turns and two skids it rests on.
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

constexpr float kHullY = 0.66f;
constexpr float kPortholeY = 0.72f;
constexpr float kPortholeX[] = {-0.42f, 0.0f, 0.42f};
constexpr float kPortholeRadius = 0.11f;
constexpr float kRingWidth = 0.035f;

const SweptBody& SubmarineShape() {
  static const SweptBody shape = [] {
    SweptBody body({{-1.02f, kHullY, 0}, {0.0f, kHullY, 0}, {1.0f, kHullY, 0}},
                   KeyedCurve{{{0.0f, {0.38f, 0.36f, 2}},
                               {0.2f, {0.45f, 0.42f, 2}},
                               {0.55f, {0.46f, 0.43f, 2}},
                               {0.85f, {0.36f, 0.34f, 2}},
                               {1.0f, {0.22f, 0.2f, 2}}}},
                   {0.36f, 0.2f});
    return body;
  }();
  return shape;
}

Vec3 SubmarinePoint(Vec2 uv) { return SubmarineShape().Point(uv); }

// Distance from the nearest porthole's centre, on either side (infinite on the top, the bottom
// and the ends, where there are none).
float PortholeDistance(const Vec3& p) {
  if (std::fabs(p.z) < 0.18f) return 1.0e3f;
  float d = 1.0e3f;
  for (const float x : kPortholeX) d = std::fmin(d, std::hypot(p.x - x, p.y - kPortholeY));
  return d;
}
// 1 on the portholes' glass; the brass ring round it is neither glass nor hull.
float GlassAt(const Vec3& p) {
  return 1.0f - SmoothStep(kPortholeRadius - 0.006f, kPortholeRadius + 0.002f, PortholeDistance(p));
}
float HullAt(const Vec3& p) {
  return SmoothStep(kPortholeRadius + kRingWidth - 0.002f, kPortholeRadius + kRingWidth + 0.006f,
                    PortholeDistance(p));
}

std::shared_ptr<Texture2D> SubmarineCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("SubmarineCanvas", size, [&points](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    const RgbaF hull = Mix(Hex(0xEDEFF2), Hex(0xFFFFFF), SmoothStep(0.3f, 1.05f, p.y));
    const RgbaF glass = Mix(Hex(0x7CC4EA), Hex(0xCFEEFF), SmoothStep(0.62f, 0.82f, p.y));
    const RgbaF brass = Mix(Hex(0xD9A53A), Hex(0xF5CF6B), SmoothStep(0.6f, 0.84f, p.y));
    const float hullShare = HullAt(p), glassShare = GlassAt(p);
    return Mix(Mix(brass, hull, hullShare), glass, glassShare);
  });
}

}  // namespace

Character& BuildSubmarine(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                          const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Submarine", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  SceneObject& chassis =
      AddPart(scene, rig, "Chassis", nullptr, nullptr, Vec3(0.0f), Euler(0.0f, -28.0f, 0.0f));
  const PaintBody body = AddPaintBody(scene, chassis, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &chassis);
  head.GetTransform().SetLocalPosition({-0.7f, kHullY, 0.0f});

  const auto trim = LitMaterial("SubmarineTrimMaterial", Hex(0x4C6EF5));
  const auto steel = LitMaterial("SubmarineSteelMaterial", Hex(0xB8C0CC));
  const auto brass = LitMaterial("SubmarineBrassMaterial", Hex(0xF2C14E));
  const auto lens = LitMaterial("SubmarineLensMaterial", Hex(0x2B2D42));

  // The tower on top, a rounded box rising out of the hull, with the periscope on it.
  RevolvedBody tower({{0.0f, 0.0f, 0},
                      {0.2f, 0.01f, 0},
                      {0.22f, 0.12f, 0},
                      {0.2f, 0.26f, 0},
                      {0.12f, 0.3f, 0},
                      {0.0f, 0.305f, 0}});
  tower.exponent = 3.0f;
  tower.scale = {1.25f, 0.62f};
  AddPart(scene, chassis, "Tower",
          BuildSurfaceMesh(
              "SubmarineTower", [&](Vec2 uv) { return tower.Point(uv); }, 24, 40),
          trim, {0.05f, kHullY + 0.36f, 0.0f});
  SceneObject& periscope =
      AddPart(scene, chassis, "Periscope", nullptr, nullptr, {0.15f, kHullY + 0.6f, 0.0f});
  AddPart(scene, periscope, "PeriscopeStem",
          MakeEllipsoid("SubmarinePeriscopeStem", {0.03f, 0.16f, 0.03f}, 8, 12), steel,
          {0.0f, 0.05f, 0.0f});
  AddPart(scene, periscope, "PeriscopeEye",
          MakeEllipsoid("SubmarinePeriscopeEye", {0.1f, 0.045f, 0.045f}, 8, 14), steel,
          {-0.06f, 0.2f, 0.0f});
  AddPart(scene, periscope, "PeriscopeLens",
          MakeEllipsoid("SubmarinePeriscopeLens", {0.012f, 0.03f, 0.03f}, 6, 12), lens,
          {-0.155f, 0.2f, 0.0f});

  // Fins at the tail: one up, two to the sides.
  const auto fin = MakeEllipsoid("SubmarineFin", {0.16f, 0.025f, 0.13f}, 8, 16);
  for (const float side : {-1.0f, 1.0f}) {
    AddPart(scene, chassis, side < 0 ? "LeftFin" : "RightFin", fin, trim,
            {0.78f, kHullY, 0.27f * side});
  }
  AddPart(scene, chassis, "TopFin", MakeEllipsoid("SubmarineTopFin", {0.15f, 0.14f, 0.025f}, 8, 16),
          trim, {0.8f, kHullY + 0.27f, 0.0f});

  // The propeller behind the tail: a hub and three blades, turning about the hull's axis.
  SceneObject& propeller =
      AddPart(scene, chassis, "Propeller", nullptr, nullptr, {1.05f, kHullY, 0.0f});
  AddPart(scene, propeller, "PropellerHub",
          MakeEllipsoid("SubmarinePropellerHub", {0.07f, 0.06f, 0.06f}, 8, 14), brass, Vec3(0.0f));
  const auto blade = MakeEllipsoid("SubmarineBlade", {0.025f, 0.14f, 0.055f}, 8, 12);
  for (int i = 0; i < 3; ++i) {
    const float angle = 120.0f * static_cast<float>(i);
    const float radians = angle * 0.0174533f;
    AddPart(scene, propeller, "Blade" + std::to_string(i), blade, brass,
            {0.02f, 0.12f * std::cos(radians), 0.12f * std::sin(radians)},
            Euler(-angle, 0.0f, 0.0f) * Euler(0.0f, 20.0f, 0.0f));
  }

  // Two skids it rests on.
  const auto skid = MakeEllipsoid("SubmarineSkid", {0.09f, 0.1f, 0.2f}, 8, 14);
  for (const float x : {-0.45f, 0.45f}) {
    AddPart(scene, chassis, x < 0 ? "FrontSkid" : "BackSkid", skid, steel, {x, 0.1f, 0.0f});
  }

  // The face on the nose.
  SceneObject& face = scene.CreateObject("Face", &chassis);
  FaceLayout layout;
  layout.view = Euler(0.0f, 90.0f, 0.0f);  // seen from the nose (-X)
  layout.eyes = {{-0.13f, 0.8f}, {0.13f, 0.8f}};
  layout.eyeSize = 0.1f;
  layout.cheeks = {{-0.25f, 0.64f}, {0.25f, 0.64f}};
  layout.smileCentre = {0.0f, 0.6f};
  layout.smileWidth = 0.1f;
  layout.smileDepth = 0.04f;
  AddFace(scene, face, prepared, layout);

  auto spin = [](float turns) {
    return [turns](float t) { return Euler(360.0f * turns * t, 0.0f, 0.0f); };
  };
  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("Propeller", spin(2.0f));
  idle.Rotation("Periscope", [](float t) { return Euler(0.0f, 25.0f * Wave(t), 0.0f); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.2f, true);
  pose.Rotation("Propeller", spin(3.0f));
  pose.Rotation("TopFin", [](float t) { return Euler(0.0f, 12.0f * Wave(t, 2.0f), 0.0f); });
  pose.Rotation("Periscope", [](float t) { return Euler(0.0f, 40.0f * Wave(t), 0.0f); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  shot.Rotation("Rig", [](float t) { return Euler(0.0f, 0.0f, -8.0f * HopHeight(t)); });
  shot.Rotation("Propeller", spin(4.0f));
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareSubmarine(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("SubmarineHull", &SubmarinePoint, 160, 112));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &SubmarinePoint);
  prepared.canvas = SubmarineCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Bands round the hull, nose to tail.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("SubmarineBands", size, [&points](Vec2, size_t texel) {
      const float band = 0.5f + 0.5f * std::cos(points[texel].x * 6.2831853f / 0.26f);
      return Grey(1.0f - 0.32f * SmoothStep(0.45f, 0.55f, band));
    });
  }
  // Bubbles: rings of different sizes scattered over the hull.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("SubmarineBubbles", size, [&points](Vec2, size_t texel) {
      constexpr float kCell = 0.16f;
      const Vec3& p = points[texel];
      const float across = p.x / kCell, up = (p.y + std::fabs(p.z) * 0.6f) / kCell;
      const auto [cx, cy, h] = SpotInCell(std::floor(across), std::floor(up));
      const float r = 0.16f + 0.1f * static_cast<float>((h >> 24) % 3u);
      const float d = std::hypot(across - cx, up - cy);
      const float ring = 1.0f - SmoothStep(0.03f, 0.06f, std::fabs(d - r));
      return Grey(1.0f - 0.45f * ring);
    });
  }
  // The hull, without the portholes and their rings.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("SubmarineHullStencil", size, [&points](Vec2, size_t texel) {
      return Mask(HullAt(points[texel]));
    });
  }
  // Only the portholes' glass.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("SubmarineGlassStencil", size, [&points](Vec2, size_t texel) {
      return Mask(GlassAt(points[texel]));
    });
  }
  // White foam waves along both sides, under the portholes.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("SubmarineWaves", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      const float crest = 0.44f + 0.035f * std::sin(p.x * 6.2831853f / 0.3f);
      RgbaF c = Hex(0xFFFFFF);
      c.a = (1.0f - SmoothStep(0.012f, 0.02f, std::fabs(p.y - crest))) *
            SmoothStep(0.15f, 0.25f, std::fabs(p.z)) * HullAt(p);
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
