// The penguin: a round, egg-shaped penguin in one revolved surface, navy on the back with a
// pale face and belly, a knitted scarf and beanie in its relief (a pompom on top), an orange
// beak and feet, and flippers that flap.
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

// Makes the penguin from one revolved surface, with belly, face mask, scarf and hat as functions
// returning 0 to 1. ScarfAt and HatAt shape the relief as well as the paint, so raised wool and
// its colour share their edges. PreparePenguin builds the mesh, the canvas and the wanted level
// textures from the same surface points. BuildPenguin uses that result for the paintable body and
// casts rays onto it for the beak and face, then adds flippers, feet and pompom at fixed places
// and the clips that move them by name.
constexpr float kTwoPi = 6.2831853f;
// Heights along the body. Each edge is softened by 0.015 to either side, so the scarf is full from
// 1.015 to 1.125 and gone below 0.985 and above 1.155.
constexpr float kScarfLow = 1.0f, kScarfHigh = 1.14f;
constexpr float kHatRim = 1.62f;

float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

float ScarfAt(float height) {
  return SmoothStep(kScarfLow - 0.015f, kScarfLow + 0.015f, height) *
         (1.0f - SmoothStep(kScarfHigh - 0.015f, kScarfHigh + 0.015f, height));
}
// There is no upper limit: everything above the rim up to the crown counts as hat.
float HatAt(float height) { return SmoothStep(kHatRim - 0.015f, kHatRim + 0.015f, height); }

const RevolvedBody& PenguinShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.0f, 0},
                       {0.36f, 0.02f, 0},
                       {0.55f, 0.2f, 0},
                       {0.62f, 0.5f, 0},
                       {0.59f, 0.82f, 0},
                       {0.5f, 1.07f, 0},
                       {0.47f, 1.3f, 0},
                       {0.45f, 1.5f, 0},
                       {0.38f, 1.7f, 0},
                       {0.24f, 1.84f, 0},
                       {0.08f, 1.9f, 0},
                       {0.0f, 1.91f, 0}});
    // The knitted scarf and the beanie's rim stand out a little.
    body.relief = [](Vec2, float height) {
      // A band that is full from 1.64 to 1.70 and gone by 1.74. It adds to the hat's own 0.02, so
      // the rim stands at 1.07 and the rest of the hat at 1.02, while the scarf reaches 1.09.
      const float rim = SmoothStep(kHatRim - 0.01f, kHatRim + 0.02f, height) *
                        (1.0f - SmoothStep(kHatRim + 0.08f, kHatRim + 0.12f, height));
      return 1.0f + 0.09f * ScarfAt(height) + 0.05f * rim + 0.02f * HatAt(height);
    };
    body.scale = {1.0f, 0.92f};
    return body;
  }();
  return shape;
}

Vec3 PenguinPoint(Vec2 uv) { return PenguinShape().Point(uv); }

// The pale front: a round belly and a heart-shaped face mask round the eyes.
float BellyAt(Vec2 uv, const Vec3& p) {
  // Fades between about 56 and 60 degrees from the front and is zero behind, which the x and y
  // ellipse alone could not tell apart.
  const float front = SmoothStep(0.5f, 0.56f, std::cos(AngleOf(uv)));
  const float belly =
      1.0f - SmoothStep(0.95f, 1.0f, std::hypot(p.x / 0.43f, (p.y - 0.52f) / 0.46f));
  return front * belly * (1.0f - ScarfAt(p.y));
}
float MaskAt(Vec2 uv, const Vec3& p) {
  const float front = SmoothStep(0.45f, 0.6f, std::cos(AngleOf(uv)));
  float mask = 0.0f;
  for (const float side : {-1.0f, 1.0f}) {
    // Taking the larger of the two ellipses joins them without exceeding 1 where they overlap in
    // the middle. Their centres at x = ±0.13 match the eyes' x positions in BuildPenguin.
    mask = std::fmax(
        mask, 1.0f - SmoothStep(0.85f, 1.0f,
                                std::hypot((p.x - 0.13f * side) / 0.19f, (p.y - 1.38f) / 0.2f)));
  }
  return front * mask * (1.0f - HatAt(p.y)) * (1.0f - ScarfAt(p.y));
}

// Knit rows: fine bands across the scarf and the hat.
float KnitAt(Vec2 uv, float height) {
  // The whole number 90 makes the stitches meet at the back, and the sine of the height shifts
  // them sideways from row to row so they waver. The result stays between 0 and 0.12.
  const float stitch =
      0.5f + 0.5f * std::cos(AngleOf(uv) * 90.0f + std::sin(height * 120.0f) * 2.0f);
  return 0.12f * stitch;
}

std::shared_ptr<Texture2D> PenguinCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("PenguinCanvas", size, [&points](Vec2 uv, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0x24324D), Hex(0x34466B), SmoothStep(0.2f, 1.6f, p.y));
    // Later layers cover earlier ones: mask and belly go over the navy, and the wool goes on last
    // so that it hides whatever lies beneath the scarf and hat.
    c = Mix(c, Hex(0xF2F6FA), MaskAt(uv, p));
    c = Mix(c, Hex(0xD3DEE9), BellyAt(uv, p));
    const float knit = std::fmax(ScarfAt(p.y), HatAt(p.y));
    // KnitAt peaks at 0.12, so the factor 4 blends at most 0.48 of the way to the darker wool.
    return Mix(c, Mix(Hex(0xE2E8EF), Hex(0xC9D2DC), KnitAt(uv, p.y) * 4.0f), knit);
  });
}

}  // namespace

Character& BuildPenguin(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Penguin", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.4f, 0.0f});

  const auto navy = LitMaterial("PenguinNavyMaterial", Hex(0x2A3A5C));
  const auto orange = LitMaterial("PenguinBeakMaterial", Hex(0xFF9A3C));
  const auto wool = LitMaterial("PenguinWoolMaterial", Hex(0xFFFFFF));
  AddSurfacePart(scene, rig, "Beak", MakeEllipsoid("PenguinBeak", {0.09f, 0.055f, 0.1f}, 10, 16),
                 orange, FrontSpot(prepared, {0.0f, 1.28f}), 0.03f);
  AddPart(scene, rig, "Pompom", MakeEllipsoid("PenguinPompom", {0.13f, 0.12f, 0.13f}, 12, 20), wool,
          {0.0f, 1.97f, 0.0f});
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    // An empty shoulder pivot with the blade hanging below it, so that the clips swing the flipper
    // from its top. The side's sign gives -18 degrees on the left and +18 on the right, as in the
    // idle and shot clips.
    SceneObject& pivot = AddPart(scene, rig, tag + "Flipper", nullptr, nullptr,
                                 {0.56f * side, 0.85f, 0.02f}, Euler(0.0f, 0.0f, 18.0f * side));
    AddPart(scene, pivot, tag + "FlipperBlade",
            MakeEllipsoid("PenguinFlipper", {0.09f, 0.3f, 0.16f}, 10, 18), navy,
            {0.04f * side, -0.24f, 0.0f});
    AddPart(scene, rig, tag + "Foot", MakeEllipsoid("PenguinFoot", {0.15f, 0.05f, 0.2f}, 10, 18),
            orange, {0.22f * side, 0.035f, -0.36f}, Euler(0.0f, -16.0f * side, 0.0f));
  }

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.13f, 1.41f}, {0.13f, 1.41f}};
  layout.eyeSize = 0.085f;
  layout.cheeks = {{-0.26f, 1.27f}, {0.26f, 1.27f}};
  // The remaining layout fields keep their defaults.
  layout.smile = false;  // the beak is its mouth
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("LeftFlipper", [](float t) { return Euler(0.0f, 0.0f, -18.0f - 5.0f * Wave(t)); });
  idle.Rotation("RightFlipper", [](float t) { return Euler(0.0f, 0.0f, 18.0f + 5.0f * Wave(t)); });
  // A position track replaces the local position, so the pompom's resting height of 1.97 has to be
  // repeated here and kept equal to the one it was placed at.
  idle.Position("Pompom", [](float t) { return Vec3(0.0f, 1.97f + 0.01f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.0f, true);
  // Swings between 5 and 55 degrees twice per clip; whole cycles bring the wave back to its start,
  // so the loop has no jump.
  pose.Rotation("LeftFlipper",
                [](float t) { return Euler(0.0f, 0.0f, -30.0f - 25.0f * Wave(t, 2.0f)); });
  pose.Rotation("RightFlipper",
                [](float t) { return Euler(0.0f, 0.0f, 30.0f + 25.0f * Wave(t, 2.0f)); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  // At the top of the hop the flippers reach 88 degrees, almost level.
  shot.Rotation("LeftFlipper",
                [](float t) { return Euler(0.0f, 0.0f, -18.0f - 70.0f * HopHeight(t)); });
  shot.Rotation("RightFlipper",
                [](float t) { return Euler(0.0f, 0.0f, 18.0f + 70.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PreparePenguin(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("PenguinBody", &PenguinPoint, 128, 160));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &PenguinPoint);
  prepared.canvas = PenguinCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Stripes across the scarf and the hat, knit texture showing through.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("PenguinKnitStripes", size, [&points](Vec2 uv, size_t texel) {
      const float y = points[texel].y;
      const float stripe = 0.5f + 0.5f * std::cos(y * kTwoPi / 0.07f);
      // One stripe every 0.07 of height. At y = 1.05, exactly 15 periods, the stripe is full and
      // the level is 0.45 less up to 0.12 of knit; half a period higher only the knit darkens it.
      return Grey(1.0f - 0.55f * SmoothStep(0.4f, 0.6f, stripe) - KnitAt(uv, y));
    });
  }
  // Glitter: tiny round bright specks, one in some of the cells of a fine grid.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("PenguinGlitter", size, [&points](Vec2 uv, size_t texel) {
      constexpr float kCell = 0.03f;
      // Works in cell units, with 0.55 standing for the body's radius, so the speck's centre and
      // radii below are fractions of a cell.
      const float around = AngleOf(uv) * 0.55f / kCell, up = points[texel].y / kCell;
      const float gx = std::floor(around), gy = std::floor(up);
      const auto [cx, cy, h] = SpotInCell(gx, gy);
      // The top four hash bits give 0 to 15, and six of those values divide by 3, so about three
      // cells in eight get a speck. Centres stay within the middle 0.4 of a cell and the radius
      // ends at 0.24, so a speck never crosses its cell's border and no neighbour needs checking.
      const float speck = (h >> 28) % 3u == 0u
                              ? 1.0f - SmoothStep(0.16f, 0.24f, std::hypot(around - cx, up - cy))
                              : 0.0f;
      return Grey(0.94f + 0.06f * speck);
    });
  }
  // The pale belly only.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("PenguinBellyStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(BellyAt(uv, points[texel]));
    });
  }
  // The scarf and the beanie.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("PenguinKnitStencil", size, [&points](Vec2, size_t texel) {
      const float y = points[texel].y;
      // The same combination that the canvas paints as wool, so the stencil follows its edges.
      return Mask(std::fmax(ScarfAt(y), HatAt(y)));
    });
  }
  // A snowflake on the belly.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("PenguinSnowflake", size, [&points](Vec2 uv, size_t texel) {
      const Vec3& p = points[texel];
      const float x = p.x, y = p.y - 0.55f;
      const float r = std::hypot(x, y), a = std::atan2(y, x);
      // The sine is zero at every 60 degrees, which makes six arms. Close to an arm the value
      // grows about three times as fast as the real distance, so the limit 0.012 below leaves a
      // solid line of roughly 0.004 to either side.
      const float arm = std::fabs(std::sin(3.0f * a)) * r;  // distance from the nearest arm
      RgbaF c = Hex(0xBDE7FF);
      // The second factor ends the arms between 0.15 and 0.17 from the centre, and BellyAt keeps
      // the flake off the back.
      c.a = (1.0f - SmoothStep(0.012f, 0.02f, arm)) * (1.0f - SmoothStep(0.15f, 0.17f, r)) *
            BellyAt(uv, p);
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
