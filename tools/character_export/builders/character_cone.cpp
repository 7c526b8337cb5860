// The cone: an ice cream cone, a waffle cone and a round scoop that drips over its rim, in one
// revolved surface, on two little feet, with a wafer stick in the scoop and a face on it.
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

// Makes the ice cream cone, whose waffle and scoop are a single revolved surface divided by
// DripEdge. That one function shapes the raised drips, the colour border, both stencils and the
// limit of the chocolate chips, so they stay aligned when it changes. PrepareCone samples
// ConePoint for the mesh and for the canvas texels, then shades the layers the settings want.
// BuildCone uses the prepared result to add the wafer, feet and face and to set up the clips.
constexpr float kTwoPi = 6.2831853f;
constexpr float kRim = 1.02f;  // the cone's rim, where the scoop sits

// Zero at the front, u = 0.5, and minus or plus pi at the two sides of the seam.
float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

// Where the scoop ends at this angle: its drips hang over the rim.
float DripEdge(float angle) {
  // Seven drips around the cone; the whole number makes both sides of the seam agree. The sixth
  // power narrows them. Clamping at 0 comes first because an even power would turn the negative
  // half waves into seven more drips.
  const float drip = std::pow(std::fmax(0.0f, std::sin(angle * 7.0f + 0.4f)), 6.0f);
  // The edge is at 1.08 between drips and falls to 0.88 at the tip of a full one.
  return kRim + 0.06f - 0.2f * drip;
}

const RevolvedBody& ConeShape() {
  static const RevolvedBody shape = [] {
    // Heights must rise past kRim in the same place the drips expect it: the outline widens from
    // the cone into the scoop around 1.02 to 1.1.
    RevolvedBody body({{0.0f, 0.06f, 0},
                       {0.05f, 0.1f, 0},
                       {0.2f, 0.45f, 0},
                       {0.36f, 0.82f, 0},
                       {0.43f, 0.98f, 0},
                       {0.47f, kRim + 0.02f, 0},
                       {0.5f, 1.1f, 0},
                       {0.6f, 1.3f, 0},
                       {0.58f, 1.52f, 0},
                       {0.46f, 1.72f, 0},
                       {0.26f, 1.86f, 0},
                       {0.08f, 1.92f, 0},
                       {0.0f, 1.93f, 0}});
    // The drips stand out of the cone a little.
    body.relief = [](Vec2 uv, float height) {
      const float edge = DripEdge(AngleOf(uv));
      // Rises just across the drip's edge and fades out again above the rim, where the outline
      // itself already bulges into the scoop. At height 0.98 a full drip, edge 0.88, takes the
      // radius from 0.43 to about 0.456; between drips, edge 1.08, it stays 0.43.
      const float over = SmoothStep(edge - 0.03f, edge + 0.01f, height) *
                         (1.0f - SmoothStep(kRim + 0.02f, kRim + 0.12f, height));
      // Relief changes only the radius, never the height, so the y of a texel's point can be
      // compared with DripEdge directly.
      return 1.0f + 0.06f * over;
    };
    return body;
  }();
  return shape;
}

Vec3 ConePoint(Vec2 uv) { return ConeShape().Point(uv); }

float ScoopAt(Vec2 uv, float height) {
  const float edge = DripEdge(AngleOf(uv));
  // A blend 0.03 high centred on the edge, 0 on the cone and 1 on the scoop.
  return SmoothStep(edge - 0.015f, edge + 0.015f, height);
}

// The waffle's diagonal grid, 1 on its ridges.
float WaffleAt(Vec2 uv, float height) {
  // Uses one fixed radius for the whole height, so the grid's cells narrow along with the cone
  // toward its tip.
  const float around = AngleOf(uv) * 0.35f;
  const float a = (around + height) / 0.12f, b = (around - height) / 0.12f;
  // Distance to the nearest line of either diagonal family, in cells. At the front, height 0.60
  // gives a = 5 and b = -5, on a ridge; height 0.66 gives 5.5 and -5.5, the middle of a cell.
  const float ridge = std::fmin(std::fabs(a - std::round(a)), std::fabs(b - std::round(b)));
  return 1.0f - SmoothStep(0.06f, 0.12f, ridge);
}

std::shared_ptr<Texture2D> ConeCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("ConeCanvas", size, [&points](Vec2 uv, size_t texel) {
    const float y = points[texel].y;
    const RgbaF cone = Mix(Hex(0xEDC38A), Hex(0xD49A5A), 0.6f * WaffleAt(uv, y));
    const RgbaF scoop = Mix(Hex(0xFFF3DC), Hex(0xFFFBF2), SmoothStep(1.1f, 1.8f, y));
    return Mix(cone, scoop, ScoopAt(uv, y));
  });
}

}  // namespace

Character& BuildCone(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                     const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Cone", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.45f, 0.0f});

  const auto wafer = LitMaterial("ConeWaferMaterial", Hex(0xC98A4B));
  const auto cream = LitMaterial("ConeWaferCreamMaterial", Hex(0xFFF3DC));
  const auto shoe = LitMaterial("ConeShoeMaterial", Hex(0xFF7A59));
  // An empty pivot at the point where the wafer enters the scoop; the clips rotate this node, so
  // stick and end tilt as one.
  SceneObject& stick = AddPart(scene, rig, "Wafer", nullptr, nullptr, {0.22f, 1.72f, 0.08f},
                               Euler(0.0f, 0.0f, -24.0f));
  // The stick reaches from 0.08 below the pivot to 0.44 above it, so its lower end stays sunk in
  // the scoop while it sways.
  AddPart(scene, stick, "WaferStick", MakeEllipsoid("ConeWafer", {0.05f, 0.26f, 0.05f}, 10, 16),
          wafer, {0.0f, 0.18f, 0.0f});
  AddPart(scene, stick, "WaferEnd", MakeEllipsoid("ConeWaferEnd", {0.045f, 0.02f, 0.045f}, 8, 12),
          cream, {0.0f, 0.43f, 0.0f});
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    // Turns the toes outward. The left foot rests at +14 degrees and the right at -14, and the
    // foot tracks repeat these values because they replace the whole rotation.
    AddPart(scene, rig, tag + "Foot", MakeEllipsoid("ConeFoot", {0.1f, 0.06f, 0.15f}, 10, 18), shoe,
            {0.13f * side, 0.05f, -0.08f}, Euler(0.0f, -14.0f * side, 0.0f));
  }

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.18f, 1.45f}, {0.18f, 1.45f}};
  layout.eyeSize = 0.095f;
  layout.cheeks = {{-0.35f, 1.32f}, {0.35f, 1.32f}};
  layout.smileCentre = {0.0f, 1.31f};
  layout.smileWidth = 0.1f;
  layout.smileDepth = 0.045f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("Wafer", [](float t) { return Euler(0.0f, 0.0f, -24.0f + 5.0f * Wave(t)); });
  idle.Rotation("LeftFoot", [](float t) { return Euler(6.0f * std::fmax(0.0f, Wave(t)), 14, 0); });
  // The negated wave lifts this foot during the half in which the left one rests, so the feet take
  // turns.
  idle.Rotation("RightFoot",
                [](float t) { return Euler(6.0f * std::fmax(0.0f, -Wave(t)), -14, 0); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.4f, true);
  pose.Rotation("Wafer", [](float t) { return Euler(0.0f, 0.0f, -24.0f + 14.0f * Wave(t)); });
  pose.Rotation("LeftFoot",
                [](float t) { return Euler(12.0f * std::fmax(0.0f, Wave(t, 2.0f)), 14, 0); });
  BlinkEyes(pose, 2, 0.35f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  // Swings the wafer from its resting -24 degrees to 6, slightly past upright, as HopHeight goes
  // to 1.
  shot.Rotation("Wafer", [](float t) { return Euler(0.0f, 0.0f, -24.0f + 30.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareCone(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  // The 192 columns give each of the seven drips about 27, enough to model their narrow relief.
  PrepareBody(prepared, BuildSurfaceMesh("ConeBody", &ConePoint, 128, 192));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &ConePoint);
  prepared.canvas = ConeCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // The waffle grid, deepening the paint on its ridges.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("ConeWaffle", size, [&points](Vec2 uv, size_t texel) {
      return Grey(1.0f - 0.4f * WaffleAt(uv, points[texel].y));
    });
  }
  // Chocolate chips scattered in the scoop.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("ConeChips", size, [&points](Vec2 uv, size_t texel) {
      // Measures in cells 0.1 wide, taking the scoop as a cylinder of radius 0.55.
      const float around = AngleOf(uv) * 0.55f / 0.1f, up = points[texel].y / 0.1f;
      const float gx = std::floor(around), gy = std::floor(up);
      const auto [cx, cy, h] = SpotInCell(gx, gy);
      // A chip is about 0.13 to 0.18 of a cell in radius and flattened vertically by 1.4. Only the
      // texel's own cell is tested, so a spot closer than that to the cell's border would be cut
      // off.
      const float chip = 1.0f - SmoothStep(0.13f, 0.18f, std::hypot(around - cx, (up - cy) * 1.4f));
      // Multiplying by ScoopAt keeps the chips off the waffle, drips included as scoop.
      return Grey(1.0f - 0.55f * chip * ScoopAt(uv, points[texel].y));
    });
  }
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("ConeScoopStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(ScoopAt(uv, points[texel].y));
    });
  }
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("ConeConeStencil", size, [&points](Vec2 uv, size_t texel) {
      // The complement of the scoop stencil, so the two share one border and together cover the
      // body.
      return Mask(1.0f - ScoopAt(uv, points[texel].y));
    });
  }
  // Rainbow sprinkles on the top of the scoop.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("ConeSprinkles", size, [&points](Vec2 uv, size_t texel) {
      const float y = points[texel].y;
      const float around = AngleOf(uv) * 0.5f / 0.08f, up = y / 0.08f;
      const float gx = std::floor(around), gy = std::floor(up);
      // Mixes the cell's coordinates into repeatable bits, so a cell gets the same sprinkle on
      // each run. Cells left of the front have negative gx, and converting a negative float
      // straight to unsigned is undefined; going through int makes it wrap.
      const uint32_t h = (static_cast<uint32_t>(static_cast<int>(gx)) * 83492791u ^
                          static_cast<uint32_t>(static_cast<int>(gy)) * 2971215073u) *
                         2654435761u;
      // Half a turn covers every tilt, since a sprinkle looks the same turned by 180 degrees.
      const float angle = static_cast<float>((h >> 4) & 255u) / 255.0f * 3.1416f;
      const float dx = around - gx - 0.5f, dy = up - gy - 0.5f;
      const float lx = dx * std::cos(angle) + dy * std::sin(angle);
      const float ly = -dx * std::sin(angle) + dy * std::cos(angle);
      // Distance to a segment of half length 0.22 along the sprinkle's own axis, which rounds its
      // ends. With the fade it reaches 0.22 + 0.12 = 0.34 from the cell's centre, under the 0.5 to
      // the border, so it is whole at any tilt.
      const float stick = std::hypot(std::fmax(std::fabs(lx) - 0.22f, 0.0f), ly);
      static const RgbaF kColours[] = {Hex(0xE63946), Hex(0x1D9BF0), Hex(0xFFC300), Hex(0x2DC653),
                                       Hex(0x9B5DE5)};
      // Takes higher bits than the tilt does, so colour and direction are not tied together. The 5
      // must match the number of colours in the array.
      RgbaF c = kColours[(h >> 20) % 5u];
      // The second factor fades sprinkles in between heights 1.55 and 1.62, leaving the face area
      // below clear.
      c.a = (1.0f - SmoothStep(0.08f, 0.12f, stick)) * SmoothStep(1.55f, 1.62f, y);
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
