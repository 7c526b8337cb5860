// The teapot: a round porcelain pot and its domed lid in one revolved surface, with a curving
// spout, a looped handle, a knob on the lid and a face on its belly.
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
constexpr float kShoulder = 0.93f;  // where the belly meets the lid

// Maps uv.x from 0..1 to an angle from -pi to pi, so the texture's side edges meet at one seam. A
// pattern round the pot must repeat a whole number of times to close there.
float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

// The outline runs as radius and height from the foot to the top at 1.23, with radius 0 at both
// ends so the surface closes. The local static is built once, and C++ guards that first use when
// several threads prepare characters.
const RevolvedBody& TeapotShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.0f, 0},
                       {0.36f, 0.01f, 0},
                       {0.5f, 0.1f, 0},
                       {0.62f, 0.3f, 0},
                       {0.65f, 0.52f, 0},
                       {0.58f, 0.78f, 0},
                       {0.44f, kShoulder, 0},
                       {0.37f, 0.98f, 0},
                       {0.36f, 1.04f, 0},
                       {0.29f, 1.14f, 0},
                       {0.15f, 1.21f, 0},
                       {0.0f, 1.23f, 0}});
    body.scale = {1.0f, 0.85f};  // a little shallower front to back than across
    return body;
  }();
  return shape;
}

// The mesh and the texel points both come from this function, which keeps painted marks on the
// part of the pot they are meant for.
Vec3 TeapotPoint(Vec2 uv) { return TeapotShape().Point(uv); }

float BellyAt(const Vec3& p) { return 1.0f - SmoothStep(kShoulder - 0.04f, kShoulder, p.y); }
float GoldLineAt(const Vec3& p) {
  return SmoothStep(1.03f, 1.045f, p.y) * (1.0f - SmoothStep(1.065f, 1.08f, p.y));
}
// The lid's dome above its gold line.
float LidAt(const Vec3& p) { return SmoothStep(1.07f, 1.09f, p.y); }

std::shared_ptr<Texture2D> TeapotCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("TeapotCanvas", size, [&points](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0xF3F1EC), Hex(0xFFFFFF), SmoothStep(0.1f, 1.1f, p.y));
    // A blue line round the shoulder and a gold one round the lid.
    const float line = SmoothStep(0.84f, 0.855f, p.y) * (1.0f - SmoothStep(0.875f, 0.89f, p.y));
    c = Mix(c, Hex(0x6D8FE8), line);
    return Mix(c, Hex(0xE9B949), GoldLineAt(p));
  });
}

// A garland of little flowers round the lower belly, each with two leaves.
RgbaF FlowerAt(Vec2 uv, const Vec3& p) {
  constexpr float kFlowers = 12.0f;
  const float angle = AngleOf(uv);
  // The nearest flower's number, from -6 to 6. An angle of 1.2 gives 1.2 / 6.283 * 12 = 2.29, so
  // flower 2, whose middle is at 1.047.
  const float cell = std::round(angle / kTwoPi * kFlowers);
  const float across = (angle - cell * kTwoPi / kFlowers) * 0.62f;  // about the belly's radius
  const float y = p.y - 0.27f - 0.03f * std::cos(cell * 2.0f);
  const float r = std::hypot(across, y), a = std::atan2(y, across);
  // The edge swings between 0.055 and 0.115 five times round the centre, which makes five petals;
  // adding the cell number shifts their phase from flower to flower.
  const float petals = 0.085f + 0.03f * std::cos(5.0f * a + cell);
  const float flower = 1.0f - SmoothStep(petals - 0.008f, petals + 0.008f, r);
  const float centre = 1.0f - SmoothStep(0.028f, 0.036f, r);
  float leaf = 0.0f;
  for (const float side : {-1.0f, 1.0f}) {
    // Each leaf is an ellipse centred 0.12 to one side and 0.04 below the flower's centre. The
    // next line tilts it, with `side` mirroring the tilt.
    const float lx = across - side * 0.12f, ly = y + 0.04f;
    const float rx = lx * 0.8f + ly * 0.6f * side, ry = -lx * 0.6f * side + ly * 0.8f;
    leaf = std::fmax(leaf, 1.0f - SmoothStep(0.9f, 1.05f, std::hypot(rx / 0.07f, ry / 0.03f)));
  }
  // Adding 24 keeps the number positive for cells down to -6, so the remainder test alternates the
  // two colours.
  const bool pink = static_cast<int>(cell + 24.0f) % 2 == 0;
  RgbaF c = Mix(Hex(0x2DC653), pink ? Hex(0xFF8FAB) : Hex(0xFFFFFF), flower);
  c = Mix(c, Hex(0xFFC300), centre);
  c.a = std::fmax(flower, leaf) * BellyAt(p);
  return c;
}

// The spine starts at the mesh's own origin, so the clips' rotations swing the spout about its
// root, and the radius narrows from 0.13 to 0.065 at the tip.
std::shared_ptr<Mesh> SpoutMesh() {
  KeyedCurve radii{
      {{0.0f, {0.13f, 0.13f, 2}}, {0.6f, {0.075f, 0.075f, 2}}, {1.0f, {0.065f, 0.065f, 2}}}};
  SweptBody spout({{0.0f, 0.0f, 0}, {0.3f, 0.08f, 0}, {0.46f, 0.3f, 0}, {0.6f, 0.48f, 0}}, radii,
                  {0.02f, 0.04f});
  return BuildSurfaceMesh(
      "TeapotSpout", [&](Vec2 uv) { return spout.Point(uv); }, 40, 20);
}

// BuildTeapot hangs this at (-0.5, 0.8), which puts the far end at (-0.52, 0.3). The pot is wider
// than that at both heights, so both ends are buried in it.
std::shared_ptr<Mesh> HandleMesh() {
  KeyedCurve radii{{{0.0f, {0.06f, 0.07f, 2}}, {1.0f, {0.06f, 0.07f, 2}}}};
  SweptBody handle({{0.0f, 0.0f, 0},
                    {-0.22f, 0.04f, 0},
                    {-0.33f, -0.16f, 0},
                    {-0.28f, -0.38f, 0},
                    {-0.02f, -0.5f, 0}},
                   radii, {0.05f, 0.05f});
  return BuildSurfaceMesh(
      "TeapotHandle", [&](Vec2 uv) { return handle.Point(uv); }, 40, 16);
}

}  // namespace

Character& BuildTeapot(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                       const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Teapot", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.05f, 0.0f});

  const auto porcelain = LitMaterial("TeapotPorcelainMaterial", Hex(0xF6F4EF));
  const auto gold = LitMaterial("TeapotGoldMaterial", Hex(0xE9B949));
  AddPart(scene, rig, "Spout", SpoutMesh(), porcelain, {0.5f, 0.42f, 0.0f});
  AddPart(scene, rig, "Handle", HandleMesh(), porcelain, {-0.5f, 0.8f, 0.0f});
  // A pivot without a mesh: the porcelain dome belongs to the body's surface, so moving "Lid"
  // moves the knob and its stem. The clips below repeat the height 1.21, because their keys
  // replace this position rather than add to it.
  SceneObject& lid = AddPart(scene, rig, "Lid", nullptr, nullptr, {0.0f, 1.21f, 0.0f});
  AddPart(scene, lid, "KnobStem", MakeEllipsoid("TeapotKnobStem", {0.05f, 0.06f, 0.05f}, 8, 14),
          gold, {0.0f, 0.03f, 0.0f});
  AddPart(scene, lid, "Knob", MakeEllipsoid("TeapotKnob", {0.085f, 0.075f, 0.085f}, 12, 20), gold,
          {0.0f, 0.12f, 0.0f});

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.2f, 0.62f}, {0.2f, 0.62f}};
  layout.eyeSize = 0.095f;
  layout.cheeks = {{-0.38f, 0.5f}, {0.38f, 0.5f}};
  layout.smileCentre = {0.0f, 0.49f};
  layout.smileWidth = 0.1f;
  layout.smileDepth = 0.045f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.6f, true);
  idle.Position("Lid", [](float t) {
    // Now and then the lid rattles, as if the tea were boiling.
    const float rattle = std::fmax(0.0f, Wave(t, 1.0f, 0.1f)) * std::fabs(Wave(t, 9.0f));
    return Vec3(0.0f, 1.21f + 0.02f * rattle, 0.0f);
  });
  idle.Rotation("Spout", [](float t) { return Euler(0.0f, 0.0f, 2.0f * Wave(t)); });
  BlinkEyes(idle, 2, 0.55f);
  ClipBuilder pose("Pose", 1.4f, true);
  pose.Rotation("Lid", [](float t) { return Euler(0.0f, 0.0f, 8.0f * Wave(t, 2.0f)); });
  pose.Rotation("Spout", [](float t) { return Euler(0.0f, 0.0f, 6.0f * Wave(t)); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.16f * HopHeight(t), 0.0f); });
  // The lid is a child of the rig, so its own 0.07 comes on top of the rig's 0.16 and the knob
  // rises by 0.23 of HopHeight in all.
  shot.Position("Lid", [](float t) { return Vec3(0.0f, 1.21f + 0.07f * HopHeight(t), 0.0f); });
  shot.Rotation("Spout", [](float t) { return Euler(0.0f, 0.0f, 12.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareTeapot(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("TeapotBody", &TeapotPoint, 112, 160));
  const int size = settings.canvasSize;
  // One surface point for each texel, worked out once and shared by the skin and the layers below.
  const std::vector<Vec3> points = TexelPoints(size, &TeapotPoint);
  prepared.canvas = TeapotCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Polka dots evenly spaced on the belly.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("TeapotDots", size, [&points](Vec2 uv, size_t texel) {
      // With a radius of 0.6 the way round is 3.77, or 29 steps of 0.13, so the rows of dots join
      // up at the seam. Change either number and that count must stay whole.
      const float around = AngleOf(uv) * 0.6f, up = points[texel].y;
      const float row = std::round(up / 0.13f);
      const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.065f;
      // Odd rows are moved by half a step. There, around = 0.05 gives (0.05 + 0.065) / 0.13 =
      // 0.88, rounded to 1, so the nearest dot is centred at 0.065.
      const float cx = std::round((around + shift) / 0.13f) * 0.13f - shift;
      const float d = std::hypot(around - cx, up - row * 0.13f);
      return Grey(1.0f - 0.4f * (1.0f - SmoothStep(0.032f, 0.04f, d)));
    });
  }
  // Fluting: soft upright bands round the pot.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("TeapotFluting", size, [](Vec2 uv, size_t) {
      // Sixteen whole waves round the pot, so the bands match at the seam.
      const float band = 0.5f + 0.5f * std::cos(AngleOf(uv) * 16.0f);
      return Grey(1.0f - 0.3f * SmoothStep(0.5f, 0.8f, band));
    });
  }
  // The belly: the lid keeps its porcelain white and gold.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("TeapotBellyStencil", size, [&points](Vec2, size_t texel) {
      return Mask(BellyAt(points[texel]));
    });
  }
  if (settings.Wants(kStencil2Layer)) {
    // This mask starts at height 1.07 and the belly's ends at 0.93, so the two do not overlap and
    // the neck between them belongs to neither.
    assets.stencil2 = ShadeTexture("TeapotLidStencil", size, [&points](Vec2, size_t texel) {
      return Mask(LidAt(points[texel]));
    });
  }
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("TeapotFlowers", size, [&points](Vec2 uv, size_t texel) {
      return FlowerAt(uv, points[texel]);
    });
  }
  return prepared;
}

}  // namespace dabble
