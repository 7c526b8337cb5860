// The ladybug: a round domed shell in one revolved surface, split down the middle, with a
// dark round head in front of it that wears the face, two antennae and six little legs.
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

// Makes the ladybug in two steps: PrepareLadybug builds the shell mesh and the textures, and
// BuildLadybug turns that result into scene objects and clips. LadybugPoint ties the two halves of
// the preparation together, since the mesh and the texel points both come from it, so paint lands
// where the shape says. ShellAt then decides what counts as shell for the canvas, the stencil and
// the spots alike. The head, face, antennae and legs are separate unpainted parts at fixed places.
// The clips drive objects by name, so a renamed part must be renamed there too.
constexpr float kTwoPi = 6.2831853f;
constexpr Vec3 kHeadCentre{0.0f, 0.38f, -0.66f};
constexpr float kHeadRadius = 0.34f;

// Runs from -pi to pi with 0 at uv.x = 0.5, the middle of the front, so the texture's left and
// right edges meet at the back.
float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

const RevolvedBody& LadybugShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.08f, 0},
                       {0.5f, 0.1f, 0},
                       {0.74f, 0.2f, 0},
                       {0.82f, 0.42f, 0},
                       {0.78f, 0.74f, 0},
                       {0.62f, 1.02f, 0},
                       {0.36f, 1.22f, 0},
                       {0.0f, 1.3f, 0}});
    // The two wing cases part a little down the middle.
    body.relief = [](Vec2 uv, float height) {
      const float a = std::fabs(AngleOf(uv));
      // Two narrow dips, one at the front (a = 0) and one at the back (a = pi); the absolute angle
      // lets one term serve both sides of the texture's edge. At a = 0 above height 0.8 the factor
      // is 0.98, and 0.028 radians away the dip has shrunk to about a third.
      const float groove =
          std::exp(-(a * a) / 0.0008f) + std::exp(-((a - 3.1416f) * (a - 3.1416f)) / 0.0008f);
      return 1.0f - 0.02f * groove * SmoothStep(0.4f, 0.8f, height);
    };
    return body;
  }();
  return shape;
}

Vec3 LadybugPoint(Vec2 uv) { return LadybugShape().Point(uv); }

// The black line where the wing cases meet, down the middle front and back.
float SplitAt(const Vec3& p) {
  // Depth is ignored, so the same test draws the line in front, over the top and behind. It is
  // solid within 0.014 of the middle and gone at 0.022, and it only starts between heights 0.5 and
  // 0.6.
  return (1.0f - SmoothStep(0.014f, 0.022f, std::fabs(p.x))) * SmoothStep(0.5f, 0.6f, p.y);
}
// The shell's underside, which stays dark.
float UndersideAt(float height) { return 1.0f - SmoothStep(0.16f, 0.2f, height); }
float ShellAt(const Vec3& p) { return (1.0f - SplitAt(p)) * (1.0f - UndersideAt(p.y)); }

std::shared_ptr<Texture2D> LadybugCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("LadybugCanvas", size, [&points](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    const RgbaF shell = Mix(Hex(0xF7E6D6), Hex(0xFFF4EA), SmoothStep(0.2f, 1.2f, p.y));
    return Mix(Hex(0x3A2E3F), shell, ShellAt(p));
  });
}

// A point on the head's front, (x, y) across it in head radii.
Vec3 HeadFront(float x, float y) {
  // Solves the unit sphere for its -Z side. The clamp keeps the root real when (x, y) falls
  // outside the head's outline. For an eye at (0.32, 0.18), z is -0.93, which gives about (0.109,
  // 0.441, -0.976) after scaling and moving to the centre.
  const float z = -std::sqrt(std::fmax(0.0f, 1.0f - x * x - y * y));
  return kHeadCentre + Vec3(x, y, z) * kHeadRadius;
}
// Turns a part's +Z into the head, so a negative local z means outward. The point must not lie
// straight above or below the centre, where the up vector would be parallel to the view direction.
Quat OnHead(Vec3 at) { return LookRotation(glm::normalize(kHeadCentre - at), Vec3(0, 1, 0)); }

}  // namespace

Character& BuildLadybug(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Ladybug", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition(kHeadCentre);

  const auto dark = LitMaterial("LadybugDarkMaterial", Hex(0x3A2E3F));
  const auto pupil = LitMaterial("LadybugPupilMaterial", {0.10f, 0.08f, 0.13f, 1});
  const auto white = LitMaterial("LadybugWhiteMaterial", {1, 1, 1, 1});
  const auto blush = LitMaterial("LadybugBlushMaterial", {1.0f, 0.55f, 0.6f, 1});
  // The ball hangs on the rig and not on the Head object, which carries the antennae; moving Head
  // alone leaves the ball and the face in place.
  AddPart(scene, rig, "HeadBall", MakeEllipsoid("LadybugHead", Vec3(kHeadRadius), 16, 28), dark,
          kHeadCentre);
  // Antennae from the top of the head, each with a ball at its tip.
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    // An empty pivot at the antenna's base, so that rotating it swings stem and tip together. The
    // clips replace this whole rotation, which is why they repeat the -10 and 24 degrees.
    SceneObject& pivot = AddPart(scene, head, "Antenna" + std::to_string(i), nullptr, nullptr,
                                 {0.1f * side, 0.28f, -0.05f}, Euler(-10.0f, 0.0f, -24.0f * side));
    AddPart(scene, pivot, "AntennaStem" + std::to_string(i),
            MakeEllipsoid("LadybugAntenna", {0.018f, 0.16f, 0.018f}, 6, 10), dark,
            {0.0f, 0.15f, 0.0f});
    AddPart(scene, pivot, "AntennaTip" + std::to_string(i),
            MakeEllipsoid("LadybugAntennaTip", Vec3(0.045f), 8, 12), dark, {0.0f, 0.32f, 0.0f});
  }
  // Big eyes: white, with a dark pupil and highlights up and to the left.
  SceneObject& face = scene.CreateObject("Face", &rig);
  const auto sclera = MakeEllipsoid("LadybugEyeWhite", {0.085f, 0.1f, 0.04f}, 12, 20);
  const auto iris = MakeEllipsoid("LadybugPupil", {0.055f, 0.07f, 0.03f}, 10, 16);
  const auto shine = MakeEllipsoid("LadybugEyeShine", {0.02f, 0.02f, 0.01f}, 6, 10);
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    const Vec3 at = HeadFront(0.32f * side, 0.18f);
    // Pupil and highlight are children of the eye, so a blink that scales the eye squashes them
    // along with it.
    SceneObject& eye =
        AddPart(scene, face, "Eye" + std::to_string(i), sclera, white, at, OnHead(at));
    AddPart(scene, eye, "Pupil" + std::to_string(i), iris, pupil, {0.012f * side, -0.01f, -0.025f});
    AddPart(scene, eye, "Shine" + std::to_string(i), shine, white, {-0.02f, 0.03f, -0.05f});
    const Vec3 cheek = HeadFront(0.55f * side, -0.12f);
    AddPart(scene, face, "Cheek" + std::to_string(i),
            MakeEllipsoid("LadybugCheek", {0.06f, 0.035f, 0.015f}, 8, 16), blush, cheek,
            OnHead(cheek));
  }
  const auto dot = MakeEllipsoid("LadybugSmileDot", {0.013f, 0.013f, 0.01f}, 6, 10);
  constexpr int kDots = 11;
  for (int i = 0; i < kDots; ++i) {
    // Runs from -1 to 1 over the dots, and the cast avoids integer division. The parabola below
    // puts the ends (i = 0 and 10) at y = -0.2 and the middle dot (i = 5) lowest, at -0.3.
    const float t = static_cast<float>(i) / (kDots - 1) * 2.0f - 1.0f;
    const Vec3 at = HeadFront(0.22f * t, -0.2f - 0.1f * (1.0f - t * t));
    AddPart(scene, face, "Smile" + std::to_string(i), dot, blush, at, OnHead(at));
  }
  // Six little legs peeking out under the shell.
  const auto leg = MakeEllipsoid("LadybugLeg", {0.05f, 0.04f, 0.1f}, 8, 12);
  for (int i = 0; i < 6; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // Integer division pairs the legs: 0 and 1 give -1, 2 and 3 give 0, 4 and 5 give 1. Leg 5
    // therefore stands at x = 0.66, z = 0.3.
    const float along = static_cast<float>(i / 2) - 1.0f;
    AddPart(scene, rig, "Leg" + std::to_string(i), leg, dark, {0.66f * side, 0.04f, 0.3f * along},
            Euler(0.0f, 60.0f * side, 0.0f));
  }

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("Antenna0", [](float t) { return Euler(-10.0f, 0.0f, 24.0f + 8.0f * Wave(t)); });
  idle.Rotation("Antenna1",
                [](float t) { return Euler(-10.0f, 0.0f, -24.0f - 8.0f * Wave(t, 1.0f, 0.25f)); });
  // Face has no offset of its own under the rig, so its bob swings around zero.
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.006f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.2f, true);
  pose.Rotation("Antenna0", [](float t) { return Euler(-10.0f, 0.0f, 24.0f + 18.0f * Wave(t)); });
  pose.Rotation("Antenna1", [](float t) { return Euler(-10.0f, 0.0f, -24.0f - 18.0f * Wave(t)); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.28f * HopHeight(t), 0.0f); });
  shot.Rotation("Antenna0",
                [](float t) { return Euler(-10.0f, 0.0f, 24.0f + 30.0f * HopHeight(t)); });
  shot.Rotation("Antenna1",
                [](float t) { return Euler(-10.0f, 0.0f, -24.0f - 30.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareLadybug(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("LadybugShell", &LadybugPoint, 112, 192));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &LadybugPoint);
  prepared.canvas = LadybugCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Little hearts scattered over the shell.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("LadybugHearts", size, [&points](Vec2 uv, size_t texel) {
      // Angle times 0.7 approximates the distance around the shell, and both axes are then counted
      // in cells of 0.16. Odd rows move half a cell so the hearts are staggered.
      const float around = AngleOf(uv) * 0.7f / 0.16f, up = points[texel].y / 0.16f;
      const float row = std::round(up);
      const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f;
      const float x = (around + shift - std::round(around + shift)) / 0.3f;
      const float y = (up - row) / 0.3f + 0.15f;
      const float q = x * x + y * y - 1.0f;
      // The heart curve (x² + y² - 1)³ = x²y³, with inside at or below zero. At a cell's centre x
      // = 0 and y = 0.15, so q is about -0.98 and the texel is darkened to 0.6.
      return Grey(q * q * q - x * x * y * y * y <= 0.0f ? 0.6f : 1.0f);
    });
  }
  // Rays fanning out from the top of the shell.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("LadybugRays", size, [](Vec2 uv, size_t) {
      // The factor 14 must stay whole, or the rays would not join at the back.
      const float ray = 0.5f + 0.5f * std::cos(AngleOf(uv) * 14.0f);
      return Grey(1.0f - 0.3f * SmoothStep(0.5f, 0.75f, ray));
    });
  }
  // The wing cases, without the split line and the underside.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("LadybugShellStencil", size, [&points](Vec2, size_t texel) {
      return Mask(ShellAt(points[texel]));
    });
  }
  // Black spots, three on each wing case.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("LadybugSpots", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      static const Vec2 kSpots[] = {{0.3f, 1.0f}, {0.45f, 0.65f}, {0.22f, 0.4f}};
      float spot = 0.0f;
      for (const Vec2 s : kSpots) {
        // Taking |x| mirrors the three centres onto the other wing case, and measuring in x and y
        // keeps the spots round as seen from the front. The z test below keeps them off the back.
        const float d = std::hypot(std::fabs(p.x) - s.x, p.y - s.y);
        spot = std::fmax(spot, 1.0f - SmoothStep(0.09f, 0.1f, d));
      }
      RgbaF c = Hex(0x2B2D42);
      c.a = spot * (p.z < 0.0f ? 1.0f : 0.0f) * ShellAt(p);
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
