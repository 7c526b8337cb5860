// The house: cream walls and a hipped red roof in one surface, with a face on the front wall,
// a little door, windows on the sides and back (part of the canvas, so a stencil can keep
// paint off them) and a chimney.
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

// Height of the roof's widest ring. It must stay between the outline's fixed neighbours at 1.0 and
// 1.16; the roof colour and attic test follow it.
constexpr float kEaves = 1.08f;

const RevolvedBody& HouseShape() {
  // The lambda sets exponent and scale before the body becomes const. The scale puts the 0.68 wall
  // at about 0.76 in x and 0.65 in z, sizes that WindowDistance works out again for itself.
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.0f, 0},
                       {0.58f, 0.0f, 0},
                       {0.66f, 0.03f, 0},
                       {0.68f, 0.12f, 0},
                       {0.68f, 0.6f, 0},
                       {0.68f, 1.0f, 0},
                       {0.8f, kEaves, 0},
                       {0.74f, 1.16f, 0},
                       {0.5f, 1.42f, 0},
                       {0.26f, 1.66f, 0},
                       {0.06f, 1.84f, 0},
                       {0.0f, 1.86f, 0}});
    body.exponent = 7.0f;
    body.scale = {1.12f, 0.95f};
    return body;
  }();
  return shape;
}

Vec3 HousePoint(Vec2 uv) { return HouseShape().Point(uv); }

// The change falls between y = 1.01 and 1.05, so it lies on the underside of the overhang, above
// the wall's face.
float RoofAt(Vec3 p) { return SmoothStep(kEaves - 0.07f, kEaves - 0.03f, p.y); }

// Signed distance to a rounded rectangle. half includes the rounding, so radius must not exceed
// its smaller side. For half {0.13, 0.15} and radius 0.05, the centre gives q = (-0.08, -0.1) and
// -0.08 - 0.05 = -0.13, the way to the nearest edge.
float Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}

// Signed distance to the nearest window pane (negative inside), on the side and back walls.
float WindowDistance(Vec3 p) {
  // Starts far outside, so a point on a wall without windows stays clear of pane and frame.
  float d = 1.0f;
  const float halfX = 0.68f * 1.12f, halfZ = 0.68f * 0.95f;
  {
    const float y = 0.72f;
    if (std::fabs(p.x) > halfX - 0.05f) {
      for (const float z : {-0.25f, 0.25f})
        d = std::fmin(d, Box({p.z, p.y}, {z, y}, {0.13f, 0.15f}, 0.05f));
    }
    if (p.z < 0.0f && p.y > kEaves) d = std::fmin(d, std::hypot(p.x, p.y - 1.4f) - 0.11f);  // attic
    // Without this test the back panes, placed by x and y, would also appear on the front wall,
    // across the face.
    if (p.z > halfZ - 0.05f) {
      for (const float x : {-0.35f, 0.35f})
        d = std::fmin(d, Box({p.x, p.y}, {x, y}, {0.14f, 0.15f}, 0.05f));
    }
  }
  return d;
}

float WindowAt(Vec3 p) { return 1.0f - SmoothStep(-0.004f, 0.004f, WindowDistance(p)); }
// 1 on the white frame just outside each pane.
float FrameAt(Vec3 p) {
  const float d = WindowDistance(p);
  return d > 0.0f ? 1.0f - SmoothStep(0.022f, 0.03f, d) : 0.0f;
}

float DoorAt(Vec3 p) {
  if (p.z > 0.0f) return 0.0f;
  // The box reaches down to y = -0.15, below the ground, so its lower rounding is hidden and the
  // door shows just its arched top.
  return 1.0f - SmoothStep(-0.004f, 0.004f, Box({p.x, p.y}, {0.0f, 0.12f}, {0.15f, 0.27f}, 0.14f));
}

std::shared_ptr<Texture2D> HouseCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("HouseCanvas", size, [&points](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    const RgbaF wall = Mix(Hex(0xFFE9B8), Hex(0xFFF4D6), SmoothStep(0.0f, 1.0f, p.y));
    // A cosine of height repeats about every 0.105, giving the roof level stripes; the SmoothStep
    // sharpens them.
    const float tile = 0.5f + 0.5f * std::cos(p.y * 60.0f);
    const RgbaF roof = Mix(Hex(0xF08A5D), Hex(0xE76F51), SmoothStep(0.3f, 0.7f, tile));
    RgbaF c = Mix(wall, roof, RoofAt(p));
    // Order matters from here: frame, then glass, then door, each covering what came before.
    c = Mix(c, Hex(0xFFFFFF), FrameAt(p));
    c = Mix(c, Mix(Hex(0x9FD8F5), Hex(0xD7F1FF), SmoothStep(0.6f, 0.86f, p.y)), WindowAt(p));
    return Mix(c, Hex(0xB5835A), DoorAt(p));
  });
}

}  // namespace

// Body, face and knob all rely on the data from PrepareHouse, so that must be filled first.
// Chimney, Rig and the eyes are animated by name.
Character& BuildHouse(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("House", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.3f, 0.0f});

  const auto brick = LitMaterial("HouseChimneyMaterial", Hex(0xC9705A));
  const auto knob = LitMaterial("HouseKnobMaterial", Hex(0xFFD43B));
  const auto step = LitMaterial("HouseStepMaterial", Hex(0xD9D4CC));
  RevolvedBody chimneyShape({{0, 0, 0},
                             {0.13f, 0.0f, 0},
                             {0.13f, 0.4f, 0},
                             {0.16f, 0.42f, 0},
                             {0.16f, 0.5f, 0},
                             {0.1f, 0.52f, 0},
                             {0, 0.52f, 0}});
  chimneyShape.exponent = 6.0f;
  // The outline starts at y = 0 and that foot sits inside the roof, so stretching or tilting the
  // chimney keeps it hidden.
  AddPart(scene, rig, "Chimney",
          BuildSurfaceMesh(
              "HouseChimney", [&](Vec2 uv) { return chimneyShape.Point(uv); }, 20, 40),
          brick, {0.36f, 1.22f, 0.12f});
  AddSurfacePart(scene, rig, "DoorKnob", MakeEllipsoid("HouseKnob", {0.025f, 0.025f, 0.02f}, 6, 10),
                 knob, FrontSpot(prepared, {0.09f, 0.2f}), 0.0f);
  AddPart(scene, rig, "DoorStep", MakeEllipsoid("HouseStep", {0.26f, 0.04f, 0.1f}, 6, 20), step,
          {0.0f, 0.02f, -0.66f});

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.26f, 0.76f}, {0.26f, 0.76f}};
  layout.eyeSize = 0.11f;
  layout.cheeks = {{-0.46f, 0.58f}, {0.46f, 0.58f}};
  layout.smileCentre = {0.0f, 0.58f};
  layout.smileWidth = 0.12f;
  layout.smileDepth = 0.04f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Scale("Chimney", [](float t) {
    // Clipping the wave at zero makes the chimney stretch up to 1.08 and rest in between, without
    // shrinking.
    return Vec3(1.0f, 1.0f + 0.08f * std::fmax(0.0f, Wave(t, 2.0f)), 1.0f);
  });
  idle.Rotation("Chimney", [](float t) { return Euler(0.0f, 0.0f, 3.0f * Wave(t)); });
  BlinkEyes(idle, 2, 0.4f);
  ClipBuilder pose("Pose", 1.6f, true);
  pose.Scale("Chimney",
             [](float t) { return Vec3(1.0f, 1.0f + 0.12f * std::fabs(Wave(t, 2.0f)), 1.0f); });
  BlinkEyes(pose, 2, 0.7f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.22f * HopHeight(t), 0.0f); });
  // Scaling the rock by HopHeight keeps the house upright while it stands on the ground.
  shot.Rotation("Rig",
                [](float t) { return Euler(0.0f, 0.0f, 5.0f * Wave(t, 2.0f) * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareHouse(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("HouseBody", &HousePoint, 128, 192));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &HousePoint);
  prepared.canvas = HouseCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Brick courses on the walls.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("HouseBricks", size, [&points](Vec2 uv, size_t texel) {
      const Vec3& p = points[texel];
      const float row = p.y / 0.09f;
      // 40 bricks go round, a whole number, so the rows meet at the seam; odd rows shift by half a
      // brick.
      const float along = uv.x * 40.0f + (static_cast<int>(std::floor(row)) % 2 ? 0.5f : 0.0f);
      // Distance to the nearest joint, level or upright, in roughly surface units. At p.y = 0.18
      // row is 2, so mortar is 0 and the wall goes to 0.65.
      const float mortar = std::fmin(std::fabs(row - std::round(row)) * 0.09f,
                                     std::fabs(along - std::round(along)) * 0.12f);
      return Grey(RoofAt(p) > 0.5f ? 1.0f
                                   : 1.0f - 0.35f * (1.0f - SmoothStep(0.006f, 0.01f, mortar)));
    });
  }
  // Roof tiles: scalloped rows.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("HouseTiles", size, [&points](Vec2 uv, size_t texel) {
      const Vec3& p = points[texel];
      const float row = p.y / 0.1f;
      const float along = uv.x * 48.0f + (static_cast<int>(std::floor(row)) % 2 ? 0.5f : 0.0f);
      // Measured from the middle of the tile's lower edge: half way up the middle gives 0.4 and
      // stays light, while a lower corner gives 0.5 and goes to 0.65.
      const float arc =
          std::hypot(along - std::floor(along) - 0.5f, (row - std::floor(row)) * 0.8f);
      return Grey(RoofAt(p) < 0.5f ? 1.0f : 1.0f - 0.35f * SmoothStep(0.42f, 0.5f, arc));
    });
  }
  // Keeps paint off the windows (and the door).
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("HouseWindowStencil", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      return Mask((1.0f - WindowAt(p)) * (1.0f - DoorAt(p)));
    });
  }
  // Flower boxes under the windows and ivy by the door.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("HouseFlowers", size, [&points](Vec2 uv, size_t texel) {
      const Vec3& p = points[texel];
      // Asks if there is a pane 0.2 higher up, which finds the strip under a window. The height
      // limits below trim it to 0.5 to 0.6 and drop the attic window.
      const float below = WindowDistance(p + Vec3(0.0f, 0.2f, 0.0f));
      RgbaF c = Hex(0xFF8FAB);
      const float petals = 0.5f + 0.5f * std::cos(uv.x * 6.2832f * 90.0f) * std::cos(p.y * 120.0f);
      c = Mix(Hex(0x2DC653), c, SmoothStep(0.5f, 0.7f, petals));
      c.a = (below < 0.0f && p.y < 0.6f && p.y > 0.5f) ? 1.0f : 0.0f;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
