// The robot: a rounded-box torso and head in one surface on stubby legs, with tube arms and
// round hands, ear bolts, an antenna with a glowing tip and a friendly face.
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

// Shapes, paints and animates the robot. One revolved profile gives both the body mesh and a
// surface point for each texel, so the painted marks, placed by height and by position round the
// body, land on the geometry. PrepareRobot makes the mesh and the textures that the settings ask
// for; BuildRobot then takes that result and hangs limbs, face and clips on a node tree. Body,
// face and paint heights are offsets from kLegs and move with it, but the legs and feet have fixed
// sizes.
constexpr float kLegs = 0.28f;  // the body starts this high

// Built on the first call and shared by reference afterwards. The profile pairs a radius with a
// height: the pinch to 0.24 at kLegs + 0.9 is the neck between torso and head.
const RevolvedBody& RobotShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.00f, kLegs + 0.00f, 0},
                       {0.42f, kLegs + 0.01f, 0},
                       {0.55f, kLegs + 0.07f, 0},
                       {0.58f, kLegs + 0.25f, 0},
                       {0.58f, kLegs + 0.55f, 0},
                       {0.55f, kLegs + 0.78f, 0},
                       {0.36f, kLegs + 0.86f, 0},
                       {0.24f, kLegs + 0.9f, 0},
                       {0.36f, kLegs + 0.95f, 0},
                       {0.5f, kLegs + 1.0f, 0},
                       {0.53f, kLegs + 1.2f, 0},
                       {0.53f, kLegs + 1.45f, 0},
                       {0.48f, kLegs + 1.58f, 0},
                       {0.28f, kLegs + 1.63f, 0},
                       {0.0f, kLegs + 1.64f, 0}});
    body.exponent = 5.0f;
    // The widest torso radius, 0.58, times 1.1 is about 0.64. BuildRobot puts the shoulders at
    // 0.63 and the ear bolts at 0.59 to match, so change them together.
    body.scale = {1.1f, 0.85f};
    return body;
  }();
  return shape;
}

Vec3 RobotPoint(Vec2 uv) { return RobotShape().Point(uv); }

// Looks points up by texel index, so they must have been made for the same size.
std::shared_ptr<Texture2D> RobotCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("RobotCanvas", size, [&points](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0xB9C6D6), Hex(0xDCE5EF), SmoothStep(kLegs, kLegs + 1.6f, p.y));
    // A soft pale screen on the chest.
    const float chest =
        1.0f - SmoothStep(0.9f, 1.0f,
                          std::pow(std::pow(std::fabs(p.x) / 0.3f, 4.0f) +
                                       std::pow(std::fabs(p.y - kLegs - 0.45f) / 0.2f, 4.0f),
                                   0.25f));
    // The chest curve uses only x and y, so without the z test the screen would show on the back
    // too; the front is -Z.
    return Mix(c, Hex(0xEAF4FF), p.z < 0.0f ? chest : 0.0f);
  });
}

// Panel seams: bands across the torso and head and a few vertical joins, with rivets.
float PanelLineAt(Vec2 uv, const Vec3& p) {
  // Starts far beyond the line width, so a texel near no seam gets 0.
  float d = 1.0f;
  for (const float y : {kLegs + 0.2f, kLegs + 0.7f, kLegs + 1.08f, kLegs + 1.5f})
    d = std::fmin(d, std::fabs(p.y - y));
  const bool torso = p.y < kLegs + 0.82f;
  const float around = uv.x * 8.0f;
  // Distance to the nearest of eight joins. An eighth of the way round at radius 0.58 is about
  // 0.45, which turns the fraction into a length comparable with the band distances.
  const float seam = std::fabs(around - std::round(around)) * 0.45f;
  // Joins run only between the two torso bands, and the x limit keeps them clear of the chest
  // screen, which ends at 0.3.
  if (torso && p.y > kLegs + 0.2f && p.y < kLegs + 0.7f && std::fabs(p.x) > 0.34f)
    d = std::fmin(d, seam);
  return 1.0f - SmoothStep(0.006f, 0.012f, d);
}

// Two rows of 24 rivets, each 0.06 inside a torso band. At uv.x 0.255, around is 6.12, so the
// texel is 0.12 * 0.12 = 0.0144 from column 6 and, at row height, fully inside the dot.
float RivetAt(Vec2 uv, const Vec3& p) {
  const float around = uv.x * 24.0f;
  const float cx = std::round(around);
  float best = 1.0f;
  for (const float y : {kLegs + 0.26f, kLegs + 0.64f}) {
    best = std::fmin(best, std::hypot((around - cx) * 0.12f, p.y - y));
  }
  return 1.0f - SmoothStep(0.016f, 0.022f, best);
}

}  // namespace

// Clips find their targets by node name, so names such as "LeftArm" and "AntennaTip" must match
// the tracks below.
Character& BuildRobot(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Robot", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  // Only a pivot: the head's surface belongs to Body. Bolts and antenna are placed relative to
  // this point, so the antenna's 0.33 puts its foot just under the crown at kLegs + 1.64.
  head.GetTransform().SetLocalPosition({0.0f, kLegs + 1.3f, 0.0f});

  const auto metal = LitMaterial("RobotJointMaterial", Hex(0x8D99AE));
  const auto accent = LitMaterial("RobotAccentMaterial", Hex(0xFF7A59));
  const auto glow = LitMaterial("RobotGlowMaterial", Hex(0xFFD43B));
  // The leg is 0.32 tall while the body starts at 0.28, so its top sinks into the torso and leaves
  // no gap.
  RevolvedBody legShape(
      {{0, 0, 0}, {0.13f, 0.0f, 0}, {0.15f, 0.06f, 0}, {0.13f, 0.3f, 0}, {0, 0.32f, 0}});
  legShape.exponent = 3.0f;
  const auto leg = BuildSurfaceMesh(
      "RobotLeg", [&](Vec2 uv) { return legShape.Point(uv); }, 16, 32);
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    AddPart(scene, rig, tag + "Leg", leg, metal, {0.26f * side, 0.0f, 0.0f});
    AddPart(scene, rig, tag + "Foot", MakeEllipsoid("RobotFoot", {0.17f, 0.07f, 0.22f}, 8, 16),
            accent, {0.26f * side, 0.04f, -0.06f});
    // An empty node at the shoulder, so that turning it swings tube and hand together. The tilt of
    // 18 times side mirrors the arms.
    SceneObject& shoulder =
        AddPart(scene, rig, tag + "Arm", nullptr, nullptr, {0.63f * side, kLegs + 0.7f, 0.0f},
                Euler(0.0f, 0.0f, 18.0f * side));
    AddPart(scene, shoulder, tag + "ArmTube",
            MakeEllipsoid("RobotArm", {0.08f, 0.28f, 0.08f}, 10, 16), metal, {0.0f, -0.24f, 0.0f});
    AddPart(scene, shoulder, tag + "Hand",
            MakeEllipsoid("RobotHand", {0.12f, 0.12f, 0.12f}, 12, 20), accent,
            {0.0f, -0.55f, 0.0f});
    AddPart(scene, head, tag + "Bolt", MakeEllipsoid("RobotBolt", {0.06f, 0.11f, 0.11f}, 10, 16),
            accent, {0.59f * side, 0.0f, 0.0f});
  }
  SceneObject& antenna = AddPart(scene, head, "Antenna", nullptr, nullptr, {0.0f, 0.33f, 0.0f});
  AddPart(scene, antenna, "AntennaStem", MakeEllipsoid("RobotStem", {0.025f, 0.18f, 0.025f}, 6, 10),
          metal, {0.0f, 0.16f, 0.0f});
  AddPart(scene, antenna, "AntennaTip", MakeEllipsoid("RobotTip", {0.07f, 0.07f, 0.07f}, 10, 16),
          glow, {0.0f, 0.36f, 0.0f});

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  // Face heights are measured in the rig's space, not from the Head node, so they include kLegs.
  layout.eyes = {{-0.2f, kLegs + 1.34f}, {0.2f, kLegs + 1.34f}};
  layout.eyeSize = 0.1f;
  layout.cheeks = {{-0.34f, kLegs + 1.18f}, {0.34f, kLegs + 1.18f}};
  layout.smileCentre = {0.0f, kLegs + 1.16f};
  layout.smileWidth = 0.12f;
  layout.smileDepth = 0.05f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.0f, true);
  idle.Rotation("Antenna", [](float t) { return Euler(0.0f, 0.0f, 8.0f * Wave(t)); });
  // The tracks repeat the rest tilt of 18 because they give the whole rotation, not an offset from
  // it. Opposite signs keep the arms mirrored.
  idle.Rotation("LeftArm", [](float t) { return Euler(0.0f, 0.0f, -18.0f - 6.0f * Wave(t)); });
  idle.Rotation("RightArm", [](float t) { return Euler(0.0f, 0.0f, 18.0f + 6.0f * Wave(t)); });
  // Clamping the wave at 0 makes the tip swell and return, never shrinking below its rest size.
  idle.Scale("AntennaTip",
             [](float t) { return Vec3(1.0f + 0.25f * std::fmax(0.0f, Wave(t, 2.0f))); });
  BlinkEyes(idle, 2, 0.5f);
  ClipBuilder pose("Pose", 1.4f, true);
  pose.Rotation("Antenna", [](float t) { return Euler(0.0f, 0.0f, 15.0f * Wave(t)); });
  // Opposite signs about x swing one arm forward while the other goes back.
  pose.Rotation("LeftArm", [](float t) { return Euler(20.0f * Wave(t), 0.0f, -30.0f); });
  pose.Rotation("RightArm", [](float t) { return Euler(-20.0f * Wave(t), 0.0f, 30.0f); });
  BlinkEyes(pose, 2, 0.8f);
  ClipBuilder shot("Shot", 1.0f, true);
  // Moves Rig rather than the root, so body, limbs and face hop together while the character's own
  // placement stays untouched.
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  // Where HopHeight is 1 the arm stands at -18 - 130 = -148, thrown up beside the head.
  shot.Rotation("LeftArm",
                [](float t) { return Euler(0.0f, 0.0f, -18.0f - 130.0f * HopHeight(t)); });
  shot.Rotation("RightArm",
                [](float t) { return Euler(0.0f, 0.0f, 18.0f + 130.0f * HopHeight(t)); });
  shot.Rotation("Antenna", [](float t) { return Euler(0.0f, 0.0f, 20.0f * Wave(t, 3.0f)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareRobot(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("RobotBody", &RobotPoint, 112, 144));
  const int size = settings.canvasSize;
  // Computed once from the same function as the mesh, then shared by the canvas and the layers
  // below.
  const std::vector<Vec3> points = TexelPoints(size, &RobotPoint);
  prepared.canvas = RobotCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Chevrons around the torso.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("RobotChevrons", size, [&points](Vec2 uv, size_t texel) {
      const Vec3& p = points[texel];
      // Spans 3.6 round the body, which holds nine zigzags of 0.4; a whole number lets the pattern
      // meet itself where uv.x wraps.
      const float around = (uv.x - 0.5f) * 3.6f;
      // Adding 100 keeps fmod's input positive, since its result takes the sign of the input. In
      // the front middle the zigzag adds 0.2: height 0.64 gives 5.25, a light stripe, and 0.72
      // gives 5.75, a dark one.
      const float wave = (p.y + std::fabs(std::fmod(around + 100.0f, 0.4f) - 0.2f)) / 0.16f;
      return Grey(wave - std::floor(wave) < 0.5f ? 1.0f : 0.62f);
    });
  }
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("RobotPlates", size, [&points](Vec2 uv, size_t texel) {
      // Taking the larger value, not the sum, keeps the darkest grey at 0.55 where a line and a
      // rivet overlap.
      return Grey(1.0f -
                  0.45f * std::fmax(PanelLineAt(uv, points[texel]), RivetAt(uv, points[texel])));
    });
  }
  // Paint stays off the chest screen.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("RobotScreenStencil", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      // The same curve as the screen in RobotCanvas: 1 on its edge, less inside. Change both
      // together, or the mask will no longer fit the painted screen.
      const float chest = std::pow(std::pow(std::fabs(p.x) / 0.3f, 4.0f) +
                                       std::pow(std::fabs(p.y - kLegs - 0.45f) / 0.2f, 4.0f),
                                   0.25f);
      return Mask(p.z < 0.0f ? SmoothStep(0.95f, 1.0f, chest) : 1.0f);
    });
  }
  // The panel lines and rivets, drawn over whatever colour the robot got.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("RobotPanelLines", size, [&points](Vec2 uv, size_t texel) {
      RgbaF c = Hex(0x4A5568);
      // The colour is constant and only alpha draws the marks, at most 0.8, so some of the paint
      // below shows through.
      c.a = 0.8f * std::fmax(PanelLineAt(uv, points[texel]), RivetAt(uv, points[texel]));
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
