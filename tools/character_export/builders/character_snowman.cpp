// The snowman: two snowballs in one revolved surface, a knitted scarf round the neck in its
// relief, and unpainted trim: a top hat with a band, a carrot nose, coal eyes and smile, and
// stick arms that wave. The cheeks are left for the player to blush.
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

// PrepareSnowman makes the body mesh, the canvas and the paint textures the settings ask for;
// BuildSnowman then takes that prepared result, so it has to run second, and assembles the scene
// objects, trim and three animation clips. One surface, SnowmanShape, feeds both the mesh and the
// per-texel points the textures are shaded from, which keeps paint and geometry lined up. The
// scarf's height band is shared the same way by the relief, the canvas and a stencil, so moving it
// means changing only its two limits.
constexpr float kTwoPi = 6.2831853f;
constexpr float kScarfLow = 0.86f, kScarfHigh = 1.0f;
constexpr float kCheekX = 0.25f, kCheekY = 1.19f, kCheekRadius = 0.085f;

// Maps uv.x from 0..1 to -pi..pi, with zero at the middle of the texture. Cosines of whole
// multiples of this angle meet without a step where the two edges join.
float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

float ScarfAt(float height) {
  return SmoothStep(kScarfLow - 0.012f, kScarfLow + 0.012f, height) *
         (1.0f - SmoothStep(kScarfHigh - 0.012f, kScarfHigh + 0.012f, height));
}

const RevolvedBody& SnowmanShape() {
  // Built on first use and then shared, so every caller samples the same surface.
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.0f, 0},
                       {0.4f, 0.04f, 0},
                       {0.58f, 0.2f, 0},
                       {0.64f, 0.44f, 0},
                       {0.58f, 0.68f, 0},
                       {0.4f, 0.86f, 0},
                       {0.33f, 0.94f, 0},
                       {0.4f, 1.04f, 0},
                       {0.45f, 1.22f, 0},
                       {0.42f, 1.4f, 0},
                       {0.28f, 1.57f, 0},
                       {0.1f, 1.64f, 0},
                       {0.0f, 1.65f, 0}});
    // The scarf stands out from the neck, ribbed like knitting.
    body.relief = [](Vec2 uv, float height) {
      // 48 ribs go round the neck. The factor returned is 1 away from the scarf and runs from 1.16
      // between ribs to 1.172 on them.
      const float rib = 0.5f + 0.5f * std::cos(AngleOf(uv) * 48.0f);
      return 1.0f + ScarfAt(height) * (0.16f + 0.012f * rib);
    };
    return body;
  }();
  return shape;
}

Vec3 SnowmanPoint(Vec2 uv) { return SnowmanShape().Point(uv); }

// The two round cheeks either side of the nose.
float CheeksAt(const Vec3& p) {
  // The front of the body faces -Z. The distance below ignores depth, so without this test the
  // cheeks would also be marked on the back of the head.
  if (p.z > 0.0f) return 0.0f;
  // Taking |x| folds both cheeks onto one centre, so a single distance serves the pair.
  const float d = std::hypot(std::fabs(p.x) - kCheekX, p.y - kCheekY);
  return 1.0f - SmoothStep(kCheekRadius - 0.01f, kCheekRadius + 0.005f, d);
}

// The points are looked up by texel index, so they must have been made for the same texture size.
std::shared_ptr<Texture2D> SnowmanCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("SnowmanCanvas", size, [&points](Vec2 uv, size_t texel) {
    const Vec3& p = points[texel];
    const RgbaF snow = Mix(Hex(0xE4EEF8), Hex(0xFFFFFF), SmoothStep(0.05f, 0.7f, p.y));
    // Two stitches to each rib of the relief; the sine of the height sways the columns by up to
    // one radian, so they look knitted and not ruled.
    const float stitch = 0.5f + 0.5f * std::cos(AngleOf(uv) * 96.0f + std::sin(p.y * 140.0f));
    const RgbaF knit = Mix(Hex(0xE6EBF1), Hex(0xCDD6E0), 0.5f * stitch);
    return Mix(snow, knit, ScarfAt(p.y));
  });
}

}  // namespace

Character& BuildSnowman(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Snowman", parent);
  // The hop in the shot clip moves the rig, which leaves the root's own placement alone.
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.25f, 0.0f});

  const auto felt = LitMaterial("SnowmanHatMaterial", Hex(0x34466B));
  const auto band = LitMaterial("SnowmanHatBandMaterial", Hex(0xE63946));
  const auto carrot = LitMaterial("SnowmanCarrotMaterial", Hex(0xF77F00));
  const auto wood = LitMaterial("SnowmanStickMaterial", Hex(0x8B5E3C));

  // A top hat, tipped a little, on a pivot that lets it bounce.
  SceneObject& hat =
      AddPart(scene, head, "Hat", nullptr, nullptr, {0.02f, 0.34f, 0.0f}, Euler(0.0f, 0.0f, -8.0f));
  // The profile starts and ends at radius zero, which closes the crown at the bottom and the top.
  RevolvedBody crown({{0.0f, 0.0f, 0},
                      {0.2f, 0.0f, 0},
                      {0.215f, 0.02f, 0},
                      {0.21f, 0.16f, 0},
                      {0.2f, 0.28f, 0},
                      {0.1f, 0.3f, 0},
                      {0.0f, 0.3f, 0}});
  AddPart(scene, hat, "HatCrown",
          BuildSurfaceMesh(
              "SnowmanHatCrown", [&](Vec2 uv) { return crown.Point(uv); }, 24, 40),
          felt, Vec3(0.0f));
  AddPart(scene, hat, "HatBrim", MakeEllipsoid("SnowmanHatBrim", {0.36f, 0.03f, 0.36f}, 10, 32),
          felt, {0.0f, 0.01f, 0.0f});
  // Slightly wider than the crown, which is about 0.213 in radius at this height, so only the
  // middle of the ellipsoid shows as a strip.
  AddPart(scene, hat, "HatBand", MakeEllipsoid("SnowmanHatBand", {0.222f, 0.05f, 0.222f}, 10, 32),
          band, {0.0f, 0.085f, 0.0f});

  // The carrot nose, pointing at the viewer.
  AddSurfacePart(scene, rig, "Nose",
                 MakeEllipsoid("SnowmanCarrot", {0.045f, 0.045f, 0.17f}, 10, 16), carrot,
                 FrontSpot(prepared, {0.0f, 1.24f}), 0.11f);

  // Stick arms from the sides of the lower ball, each with a twig.
  const auto stick = MakeEllipsoid("SnowmanStick", {0.025f, 0.32f, 0.025f}, 6, 10);
  const auto twig = MakeEllipsoid("SnowmanTwig", {0.018f, 0.09f, 0.018f}, 6, 8);
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    // The empty pivot sits at the shoulder, and the clips turn it by name. Its rest angle is 55
    // degrees on the left and -55 on the right, the same values the idle and shot clips start
    // from.
    SceneObject& arm = AddPart(scene, rig, tag + "Arm", nullptr, nullptr,
                               {0.5f * side, 0.72f, 0.0f}, Euler(0.0f, 0.0f, -55.0f * side));
    // Centred 0.3 along the arm with a half-length of 0.32, so the inner end lies at the pivot and
    // the stick swings from the shoulder.
    AddPart(scene, arm, tag + "Stick", stick, wood, {0.0f, 0.3f, 0.0f});
    AddPart(scene, arm, tag + "Twig", twig, wood, {0.06f * side, 0.5f, 0.0f},
            Euler(0.0f, 0.0f, -35.0f * side));
  }

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  // No cheeks are set in this layout; they exist only as the stencil made in PrepareSnowman.
  layout.eyes = {{-0.13f, 1.35f}, {0.13f, 1.35f}};
  layout.eyeSize = 0.085f;
  layout.smileCentre = {0.0f, 1.12f};
  layout.smileWidth = 0.13f;
  layout.smileDepth = 0.05f;
  layout.dotRadius = 0.022f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  // Clip angles include the rest pose, so a change to an arm's or the hat's resting angle has to
  // be repeated here. The right arm's phase offset keeps the two from moving in step.
  idle.Rotation("LeftArm", [](float t) { return Euler(0.0f, 0.0f, 55.0f + 6.0f * Wave(t)); });
  idle.Rotation("RightArm",
                [](float t) { return Euler(0.0f, 0.0f, -55.0f - 6.0f * Wave(t, 1.0f, 0.25f)); });
  idle.Rotation("Hat", [](float t) { return Euler(0.0f, 0.0f, -8.0f + 2.0f * Wave(t)); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.0f, true);
  pose.Rotation("LeftArm",
                [](float t) { return Euler(0.0f, 0.0f, 80.0f + 25.0f * Wave(t, 2.0f)); });
  pose.Rotation("RightArm",
                [](float t) { return Euler(0.0f, 0.0f, -80.0f - 25.0f * Wave(t, 2.0f)); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.28f * HopHeight(t), 0.0f); });
  // The hat's rest offset is repeated because this position replaces it. The hat also rides on the
  // rig, so where HopHeight is 1 it rises 0.28 with the body and 0.12 more off the head.
  shot.Position("Hat", [](float t) { return Vec3(0.02f, 0.34f + 0.12f * HopHeight(t), 0.0f); });
  shot.Rotation("LeftArm", [](float t) { return Euler(0.0f, 0.0f, 55.0f + 60.0f * HopHeight(t)); });
  shot.Rotation("RightArm",
                [](float t) { return Euler(0.0f, 0.0f, -55.0f - 60.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareSnowman(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("SnowmanBody", &SnowmanPoint, 160, 160));
  const int size = settings.canvasSize;
  // Computed once and shared by the canvas and the layers below. Layers the settings do not want
  // are skipped and their textures stay unset.
  const std::vector<Vec3> points = TexelPoints(size, &SnowmanPoint);
  prepared.canvas = SnowmanCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Stripes across the scarf.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("SnowmanScarfStripes", size, [&points](Vec2, size_t texel) {
      // Stripes repeat every 0.07 in height, so the 0.14 high scarf holds two periods: darkest at
      // 0.86, 0.93 and 1.0, and plain at 0.895 and 0.965.
      const float stripe = 0.5f + 0.5f * std::cos((points[texel].y - kScarfLow) * kTwoPi / 0.07f);
      return Grey(1.0f - 0.6f * SmoothStep(0.35f, 0.65f, stripe));
    });
  }
  // Little round spots, in rows.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("SnowmanScarfSpots", size, [&points](Vec2 uv, size_t texel) {
      constexpr float kCell = 0.045f;
      // Multiplying the angle by 0.5 turns it into a length round a circle of that radius, so
      // cells are about as wide as they are high.
      const float around = AngleOf(uv) * 0.5f / kCell, up = points[texel].y / kCell;
      const float row = std::floor(up);
      // Odd rows move half a cell sideways, which staggers the spots. Height 0.95 falls in row 21
      // and is shifted; height 1.0 falls in row 22 and is not.
      const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f;
      // Offsets from the cell's centre, each from -0.5 to 0.5, so the 0.25 radius below keeps a
      // spot well inside its cell.
      const float x = around + shift - std::floor(around + shift) - 0.5f, y = up - row - 0.5f;
      return Grey(std::hypot(x, y) < 0.25f ? 0.55f : 1.0f);
    });
  }
  // The cheeks.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("SnowmanCheekStencil", size, [&points](Vec2, size_t texel) {
      return Mask(CheeksAt(points[texel]));
    });
  }
  // The scarf.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("SnowmanScarfStencil", size, [&points](Vec2, size_t texel) {
      return Mask(ScarfAt(points[texel].y));
    });
  }
  // Frost: pale blue sparkles round the bottom of the lower ball.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("SnowmanFrost", size, [&points](Vec2 uv, size_t texel) {
      constexpr float kCell = 0.06f;
      const Vec3& p = points[texel];
      const float around = AngleOf(uv) * 0.6f / kCell, up = p.y / kCell;
      // Gives the spot's centre in the same cell units as the coordinates above, plus a hash that
      // decides whether this cell has a sparkle.
      const auto [cx, cy, h] = SpotInCell(std::floor(around), std::floor(up));
      RgbaF c = Hex(0xBDE7FF);
      // One bit of the hash leaves out the cells where it is set. The second factor fades the rest
      // with height: full up to 0.2, half at 0.3 and gone from 0.4.
      c.a = (h >> 28) % 2u == 0u
                ? (1.0f - SmoothStep(0.14f, 0.2f, std::hypot(around - cx, up - cy))) *
                      (1.0f - SmoothStep(0.2f, 0.4f, p.y))
                : 0.0f;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
