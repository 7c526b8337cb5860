// The owl: a plump, egg-shaped owl in one revolved surface, its wings folded on its sides (raised
// a little in the relief), a round chest, pale discs round its big eyes, and unpainted trim: ear
// tufts that twitch, a small beak and orange feet.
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

// Makes the owl from one revolved surface whose regions are small functions returning 0 to 1:
// wing, face disc, chest and feather edge. PrepareOwl samples the surface once per texel and
// combines those regions into the canvas and whichever level textures the settings want. BuildOwl
// needs that prepared body first, because the beak and the face are placed by rays cast onto it,
// while tufts and toes sit at fixed coordinates. The clips then move the tufts, the face and the
// whole rig by object name.
constexpr float kTwoPi = 6.2831853f;
// Shared by the painted discs, the eye parts and the height of the head bone, so the eyes stay
// centred on their discs when these change.
constexpr float kEyeX = 0.17f, kEyeY = 1.15f;
constexpr float kWingAngle = 1.0f, kWingWidth = 0.42f;  // radians round from the front
constexpr float kWingY = 0.62f, kWingHeight = 0.36f;

// Zero is the front and ±pi the back, so its absolute value treats left and right alike.
float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

// 1 on a folded wing; the wing's tip points down.
float WingAt(Vec2 uv, float height) {
  // An ellipse in angle and height, where a combined distance of 1 is the outline. The relief,
  // canvas, chest and wing stencil all use it, so changing the wing constants moves shape and
  // paint together.
  const float across = (std::fabs(AngleOf(uv)) - kWingAngle) / kWingWidth;
  const float up = (height - kWingY) / kWingHeight;
  // Scaling the sideways distance up narrows the lower half: halfway down (up = -0.5) the factor
  // is 1.15 and the wing reaches 0.75 of its half width instead of 0.87. The upper half keeps the
  // plain ellipse.
  const float taper = up < 0.0f ? 1.0f + 0.6f * up * up : 1.0f;  // narrower toward the tip
  return 1.0f - SmoothStep(0.92f, 1.0f, std::hypot(across * taper, up));
}

const RevolvedBody& OwlShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.0f, 0},
                       {0.38f, 0.03f, 0},
                       {0.56f, 0.2f, 0},
                       {0.62f, 0.5f, 0},
                       {0.6f, 0.8f, 0},
                       {0.54f, 1.05f, 0},
                       {0.5f, 1.25f, 0},
                       {0.42f, 1.42f, 0},
                       {0.24f, 1.54f, 0},
                       {0.0f, 1.58f, 0}});
    body.relief = [](Vec2 uv, float height) { return 1.0f + 0.05f * WingAt(uv, height); };
    body.scale = {1.0f, 0.9f};
    return body;
  }();
  return shape;
}

Vec3 OwlPoint(Vec2 uv) { return OwlShape().Point(uv); }

// The pale discs round the eyes.
float FaceDiscAt(const Vec3& p) {
  // The distance below uses only x and y, so without this test the discs would appear on the back
  // as well.
  if (p.z > 0.0f) return 0.0f;
  const float d = std::hypot(std::fabs(p.x) - kEyeX, p.y - kEyeY);
  return 1.0f - SmoothStep(0.15f, 0.16f, d);
}
// The round chest below the face, between the wings.
float ChestAt(Vec2 uv, const Vec3& p) {
  // Fades out between about 73 and 78 degrees from the front, which also keeps the ellipse below
  // from showing through on the back. The last two factors cut away wing and face disc, so the
  // chest never claims their texels.
  const float front = SmoothStep(0.2f, 0.3f, std::cos(AngleOf(uv)));
  const float chest =
      1.0f - SmoothStep(0.95f, 1.0f, std::hypot(p.x / 0.34f, (p.y - 0.55f) / 0.42f));
  return front * chest * (1.0f - WingAt(uv, p.y)) * (1.0f - FaceDiscAt(p));
}
// Scalloped feather rows, 1 on a feather's edge.
float FeatherEdgeAt(Vec2 uv, float height, float size) {
  // Counts in feathers of the given size, taking 0.6 as the body's radius to turn the angle into a
  // length.
  const float around = AngleOf(uv) * 0.6f / size, up = height / size;
  const float row = std::floor(up);
  const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f;
  const float x = around + shift - std::floor(around + shift) - 0.5f;
  // Height above a half-circle arc that touches the row's bottom at the feather's middle and rises
  // to half a cell at its sides. With x = 0 the edge lies at the bottom of the row; with x = 0.4
  // it lies 0.2 cells up. The clamp guards the root against rounding at x = ±0.5.
  const float edge = up - row - (0.5f - std::sqrt(std::fmax(0.0f, 0.25f - x * x)));
  return 1.0f - SmoothStep(0.06f, 0.14f, std::fabs(edge));
}

std::shared_ptr<Texture2D> OwlCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("OwlCanvas", size, [&points](Vec2 uv, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0xE9DFD2), Hex(0xF4EDE3), SmoothStep(0.1f, 1.4f, p.y));
    const float wing = WingAt(uv, p.y);
    // The feather size 0.09 matches the one in the pattern texture, so the edges painted here and
    // the pattern's darker edges fall on the same lines.
    c = Mix(c, Mix(Hex(0xDCCDBA), Hex(0xCDBBA5), FeatherEdgeAt(uv, p.y, 0.09f)), wing);
    return Mix(c, Hex(0xFFFAF3), FaceDiscAt(p));
  });
}

}  // namespace

Character& BuildOwl(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                    const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Owl", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  // Nothing is parented to this object; it only supplies the head transform handed to
  // FinishCharacter.
  head.GetTransform().SetLocalPosition({0.0f, kEyeY, 0.0f});

  const auto tuft = LitMaterial("OwlTuftMaterial", Hex(0x96705A));
  const auto beak = LitMaterial("OwlBeakMaterial", Hex(0xFFB238));
  const auto feet = LitMaterial("OwlFeetMaterial", Hex(0xF7A541));
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    // The pivot draws nothing and sits at the tuft's base, with the feather raised above it, so
    // the clips twitch the tuft about its root. Left rests at +28 degrees and right at -28, the
    // angles the clips start from or swing around.
    SceneObject& pivot = AddPart(scene, rig, tag + "Tuft", nullptr, nullptr,
                                 {0.26f * side, 1.44f, -0.02f}, Euler(0.0f, 0.0f, -28.0f * side));
    AddPart(scene, pivot, tag + "TuftFeather",
            MakeEllipsoid("OwlTuft", {0.07f, 0.17f, 0.05f}, 8, 14), tuft, {0.0f, 0.1f, 0.0f});
    // Three toes a foot.
    for (int toe = 0; toe < 3; ++toe) {
      // Toes fan out by -22, 0 and 22 degrees, and the foot's own 8 degree turn mirrors with the
      // side: left toe 0 ends at -14 degrees, right toe 2 at +14.
      const float spread = static_cast<float>(toe - 1) * 22.0f;
      AddPart(scene, rig, tag + "Toe" + std::to_string(toe),
              MakeEllipsoid("OwlToe", {0.04f, 0.035f, 0.1f}, 8, 12), feet,
              {0.2f * side + 0.06f * static_cast<float>(toe - 1), 0.03f, -0.42f},
              Euler(0.0f, spread - 8.0f * side, 0.0f));
    }
  }
  AddSurfacePart(scene, rig, "Beak", MakeEllipsoid("OwlBeak", {0.055f, 0.08f, 0.06f}, 10, 14), beak,
                 FrontSpot(prepared, {0.0f, 1.02f}), 0.02f);

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-kEyeX, kEyeY}, {kEyeX, kEyeY}};
  layout.eyeSize = 0.13f;
  // Like the eyes, these are front-view positions; their depth comes from the ray onto the body.
  layout.cheeks = {{-0.3f, 0.98f}, {0.3f, 0.98f}};
  layout.smile = false;  // the beak is its mouth
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("LeftTuft", [](float t) { return Euler(0.0f, 0.0f, 28.0f + 5.0f * Wave(t)); });
  idle.Rotation("RightTuft",
                [](float t) { return Euler(0.0f, 0.0f, -28.0f - 5.0f * Wave(t, 1.0f, 0.3f)); });
  // The count must match the number of eyes in the layout, as blinking finds them by the names
  // Eye0 and Eye1. Phase 0.55 of 2.4 seconds is 1.32 seconds in.
  BlinkEyes(idle, 2, 0.55f);
  ClipBuilder pose("Pose", 1.0f, true);
  pose.Rotation("LeftTuft",
                [](float t) { return Euler(0.0f, 0.0f, 28.0f + 15.0f * Wave(t, 2.0f)); });
  pose.Rotation("RightTuft",
                [](float t) { return Euler(0.0f, 0.0f, -28.0f - 15.0f * Wave(t, 2.0f)); });
  pose.Position("Face", [](float t) { return Vec3(0.0f, 0.01f * Wave(t), 0.0f); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  // Moving the rig lifts body, face and trim together by up to 0.25 while the root stays where the
  // caller put it.
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.25f * HopHeight(t), 0.0f); });
  shot.Rotation("LeftTuft",
                [](float t) { return Euler(0.0f, 0.0f, 28.0f + 30.0f * HopHeight(t)); });
  shot.Rotation("RightTuft",
                [](float t) { return Euler(0.0f, 0.0f, -28.0f - 30.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareOwl(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("OwlBody", &OwlPoint, 144, 176));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &OwlPoint);
  prepared.canvas = OwlCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Scalloped feathers, darker at their edges.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("OwlFeathers", size, [&points](Vec2 uv, size_t texel) {
      return Grey(1.0f - 0.45f * FeatherEdgeAt(uv, points[texel].y, 0.09f));
    });
  }
  // Little arrow marks down the chest, in rows.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("OwlChestMarks", size, [&points](Vec2 uv, size_t texel) {
      constexpr float kCell = 0.1f;
      const float around = AngleOf(uv) * 0.6f / kCell, up = points[texel].y / kCell;
      const float row = std::floor(up);
      const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f;
      // Both coordinates are measured from the cell's centre and run from -0.5 to 0.5.
      const float x = around + shift - std::floor(around + shift) - 0.5f, y = up - row - 0.5f;
      // A V with its point down: the stroke follows y = 0.6|x| - 0.1 with a half thickness of 0.07
      // and stops at |x| = 0.28. For example, x = 0.2 and y = 0.02 lies exactly on the stroke and
      // gives 0.6.
      const bool mark = std::fabs(y - 0.6f * std::fabs(x) + 0.1f) < 0.07f && std::fabs(x) < 0.28f;
      return Grey(mark ? 0.6f : 1.0f);
    });
  }
  // The chest.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("OwlChestStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(ChestAt(uv, points[texel]));
    });
  }
  // Both wings.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("OwlWingStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(WingAt(uv, points[texel].y));
    });
  }
  // A crescent moon and stars on the chest.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("OwlMoon", size, [&points](Vec2 uv, size_t texel) {
      const Vec3& p = points[texel];
      // One disc with a second, shifted disc cut out of it. The point (0.05, 0.58) is the centre
      // of the cut and stays clear; (-0.06, 0.52) is 0.07 from the first centre and 0.125 from the
      // second, so it is solid.
      const float moon = (1.0f - SmoothStep(0.1f, 0.11f, std::hypot(p.x, p.y - 0.55f))) *
                         SmoothStep(0.08f, 0.09f, std::hypot(p.x - 0.05f, p.y - 0.58f));
      RgbaF c = Hex(0xFFD43B);
      // The moon is tested on x and y alone, so the chest factor is what keeps it off the back.
      c.a = moon * ChestAt(uv, p);
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
