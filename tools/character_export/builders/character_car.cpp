// The car: a chubby toy car, one rounded body swept from bumper to bumper with the cabin
// rising in the middle, turned three-quarters toward the viewer. Eyes look out of the
// windscreen; the windows are part of the canvas (glass paint, or kept clean by the stencil).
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

// Builds the toy car in two stages. PrepareCar does the sampling: CarPoint, a view of one shared
// swept shape, gives both the body mesh and a point for each canvas texel, and those points drive
// the base colours and whichever paint layers the settings ask for. BuildCar then takes that
// prepared result and assembles the scene nodes, wheels, lamps, face and three clips around it.
// Windows, stripes and roundel are placed in body coordinates rather than texture coordinates, so
// moving the spine or radii means checking the numbers in WindowAt and the layers again.
const SweptBody& CarShape() {
  static const SweptBody shape = [] {
    SweptBody body({{-1.0f, 0.56f, 0},
                    {-0.62f, 0.57f, 0},
                    {-0.22f, 0.7f, 0},
                    {0.28f, 0.7f, 0},
                    {0.66f, 0.58f, 0},
                    {1.0f, 0.56f, 0}},
                   KeyedCurve{{{0.0f, {0.27f, 0.5f, 4}},
                               {0.22f, {0.3f, 0.56f, 4}},
                               {0.4f, {0.46f, 0.56f, 3.2f}},
                               {0.62f, {0.46f, 0.56f, 3.2f}},
                               {0.8f, {0.3f, 0.56f, 4}},
                               {1.0f, {0.27f, 0.5f, 4}}}},
                   {0.22f, 0.22f});
    return body;
  }();
  return shape;
}

Vec3 CarPoint(Vec2 uv) { return CarShape().Point(uv); }

// Signed distance from p to a box with rounded corners: negative inside, zero on the edge,
// positive outside. `half` includes the rounding, so `radius` must not exceed either half size. At
// the centre of a 0.17 by 0.1 box with radius 0.06, q is (-0.11, -0.04) and the result is -0.04 -
// 0.06 = -0.1, the distance to the nearest side.
float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::fmin(std::fmax(q.x, q.y), 0.0f) - radius;
}

// 1 on the glass of the windows, 0 on the paintwork.
float WindowAt(Vec3 p) {
  // Starts well outside all the glass, so a point that passes none of the tests below ends as
  // paintwork. Each fmin then joins one more pane to the union.
  float d = 1.0f;
  if (std::fabs(p.z) > 0.3f) {  // the sides: two windows split by a pillar
    // The panes span x from -0.29 to 0.05 and from 0.13 to 0.47, which leaves a pillar 0.08 wide.
    // Testing |z| puts the same pair on both sides.
    d = std::fmin(RoundedBox({p.x, p.y}, {-0.12f, 1.0f}, {0.17f, 0.1f}, 0.06f),
                  RoundedBox({p.x, p.y}, {0.3f, 1.0f}, {0.17f, 0.1f}, 0.06f));
  }
  // Windscreen and rear window are flat outlines projected along X, so the bounds on x are what
  // keep each on its own end of the cabin; without them the outline would also mark the cabin's
  // flanks and shoulders.
  if (p.x < -0.3f) d = std::fmin(d, RoundedBox({p.z, p.y}, {0.0f, 1.0f}, {0.36f, 0.1f}, 0.07f));
  if (p.x > 0.45f) d = std::fmin(d, RoundedBox({p.z, p.y}, {0.0f, 1.0f}, {0.32f, 0.09f}, 0.07f));
  return 1.0f - SmoothStep(-0.006f, 0.006f, d);
}

std::shared_ptr<Texture2D> CarCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("CarCanvas", size, [&points](Vec2, size_t texel) {
    // The texel number indexes `points` directly, so the list must have been sampled at the same
    // `size` as this texture.
    const Vec3& p = points[texel];
    const RgbaF paint = Mix(Hex(0xF4F1EA), Hex(0xFFFFFF), SmoothStep(0.3f, 1.1f, p.y));
    const RgbaF glass = Mix(Hex(0x9FD8F5), Hex(0xD7F1FF), SmoothStep(0.92f, 1.1f, p.y));
    return Mix(paint, glass, WindowAt(p));
  });
}

std::shared_ptr<Mesh> TireMesh() {
  // The profile is revolved around Y, so the tyre lies flat with its axle along Y, and its widest
  // radius is 0.27. Both ends have radius 0, which closes the side faces.
  RevolvedBody tire({{0.0f, -0.11f, 0},
                     {0.2f, -0.115f, 0},
                     {0.26f, -0.08f, 0},
                     {0.27f, 0.0f, 0},
                     {0.26f, 0.08f, 0},
                     {0.2f, 0.115f, 0},
                     {0.0f, 0.11f, 0}});
  return BuildSurfaceMesh(
      "CarTire", [&](Vec2 uv) { return tire.Point(uv); }, 24, 40);
}

}  // namespace

Character& BuildCar(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                    const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Car", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  // The three-quarter turn has a node of its own below the rig. The Shot clip writes the rig's
  // rotation, and would replace the turn if both shared a node.
  SceneObject& chassis =
      AddPart(scene, rig, "Chassis", nullptr, nullptr, Vec3(0.0f), Euler(0.0f, -32.0f, 0.0f));
  const PaintBody body = AddPaintBody(scene, chassis, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &chassis);
  head.GetTransform().SetLocalPosition({-0.1f, 1.0f, 0.0f});

  const auto rubber = LitMaterial("CarTireMaterial", Hex(0x4A4E69));
  const auto hub = LitMaterial("CarHubMaterial", Hex(0xF1F3F5));
  const auto lamp = LitMaterial("CarLampMaterial", Hex(0xFFE066));
  const auto rear = LitMaterial("CarRearLampMaterial", Hex(0xFF6B6B));
  const auto tire = TireMesh();
  const auto hubcap = MakeEllipsoid("CarHub", {0.13f, 0.13f, 0.04f}, 8, 20);
  int wheel = 0;
  for (const float x : {-0.6f, 0.6f}) {
    for (const float side : {-1.0f, 1.0f}) {
      // Numbers run from Wheel0 to Wheel3, and the clips below find the wheels by these names.
      const std::string tag = "Wheel" + std::to_string(wheel++);
      // The 90 degree tilt lays the tyre's Y axle along Z. The centre height equals the tyre's
      // radius, 0.27, so the tread just reaches y = 0.
      SceneObject& w = AddPart(scene, chassis, tag, tire, rubber, {x, 0.27f, 0.47f * side},
                               Euler(90.0f, 0.0f, 0.0f));
      AddPart(scene, w, tag + "Hub", hubcap, hub, {0.0f, 0.11f * -side, 0.0f},
              Euler(90.0f, 0.0f, 0.0f));
    }
  }
  const Quat front = Euler(0.0f, 90.0f, 0.0f);  // seen from the bumper (-X)
  const Quat back = Euler(0.0f, -90.0f, 0.0f);
  // Here z is the sideways coordinate within a view, paired with a height. The view rotation picks
  // the bumper, so one loop serves both the front and the rear lamps.
  for (const float z : {-0.32f, 0.32f}) {
    AddSurfacePart(scene, chassis, z < 0 ? "LeftLamp" : "RightLamp",
                   MakeEllipsoid("CarLamp", {0.08f, 0.065f, 0.04f}, 8, 16), lamp,
                   FrontSpot(prepared, {z, 0.6f}, front), 0.0f);
    AddSurfacePart(scene, chassis, z < 0 ? "LeftRearLamp" : "RightRearLamp",
                   MakeEllipsoid("CarRearLamp", {0.07f, 0.05f, 0.035f}, 8, 16), rear,
                   FrontSpot(prepared, {z, 0.62f}, back), 0.0f);
  }

  SceneObject& face = scene.CreateObject("Face", &chassis);
  FaceLayout layout;
  layout.view = front;
  // Eye height 1.02 falls within the windscreen's 0.9 to 1.1, and 0.17 to each side is inside its
  // half width of 0.36. The cheeks and smile sit below the glass.
  layout.eyes = {{-0.17f, 1.02f}, {0.17f, 1.02f}};
  layout.eyeSize = 0.1f;
  layout.cheeks = {{-0.33f, 0.78f}, {0.33f, 0.78f}};
  layout.smileCentre = {0.0f, 0.52f};
  layout.smileWidth = 0.14f;
  layout.smileDepth = 0.05f;
  AddFace(scene, face, prepared, layout);

  auto spin = [](float degrees) {
    // Captures degrees by value because the returned function outlives this call.
    return [degrees](float t) {
      // The turn about Y applies first, around the tyre's own axle, and the tilt second. In the
      // other order the wheel would swing about the chassis's vertical axis as if steering. The
      // track has to include the tilt, since it gives the wheel's whole local rotation.
      return Euler(90.0f, 0.0f, 0.0f) * Euler(0.0f, degrees * Wave(t), 0.0f);
    };
  };
  ClipBuilder idle("Idle", 2.0f, true);
  for (int i = 0; i < 4; ++i) idle.Rotation("Wheel" + std::to_string(i), spin(25.0f));
  // The face node rests at the chassis origin, so this offset is the entire position and moves
  // eyes, cheeks and smile together over the still body.
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.012f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.55f);
  ClipBuilder pose("Pose", 1.2f, true);
  for (int i = 0; i < 4; ++i) pose.Rotation("Wheel" + std::to_string(i), spin(45.0f));
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  shot.Rotation("Rig", [](float t) { return Euler(0.0f, 0.0f, 8.0f * HopHeight(t)); });
  for (int i = 0; i < 4; ++i) shot.Rotation("Wheel" + std::to_string(i), spin(90.0f));
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareCar(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("CarBody", &CarPoint, 128, 128));
  const int size = settings.canvasSize;
  // Sampled with the same CarPoint as the mesh, so a texel's point is where that texel lands on
  // the body.
  const std::vector<Vec3> points = TexelPoints(size, &CarPoint);
  prepared.canvas = CarCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Twin racing stripes over the roof and bonnet, bumper to bumper.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("CarRacingStripes", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      const float z = std::fabs(p.z);
      // The underside shares the roof's z values, so without this height test the stripes would
      // run beneath the car as well.
      const bool top = p.y > 0.62f;
      // Each stripe covers |z| from 0.06 to 0.18 and fades out by 0.19. At |z| = 0.12 the stripe
      // is 1, and the grey below becomes 0.45; on the glass it stays 1.
      const float stripe =
          top ? (1.0f - SmoothStep(0.0f, 0.01f, std::fabs(z - 0.12f) - 0.06f)) : 0.0f;
      return Grey(1.0f - 0.55f * stripe * (1.0f - WindowAt(p)));
    });
  }
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("CarFlames", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      // Upper edge of the flames: tongues about 0.29 apart that sink toward the rear. The edge is
      // near 0.48 at the nose, x = -1, and 0.40 at x = 0.
      const float flame = 0.48f + 0.08f * std::sin(p.x * 22.0f) - (p.x + 1.0f) * 0.08f;
      return Grey(p.y < flame && p.x < 0.3f ? 0.6f : 1.0f);
    });
  }
  // Keeps paint off the glass.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("CarWindowStencil", size, [&points](Vec2, size_t texel) {
      // The exact complement of the glass stencil below; both use WindowAt, so the two meet along
      // the same soft edge.
      return Mask(1.0f - WindowAt(points[texel]));
    });
  }
  // Only the glass takes paint: the windows' tint.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("CarGlassStencil", size, [&points](Vec2, size_t texel) {
      return Mask(WindowAt(points[texel]));
    });
  }
  // The number roundel on the doors.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("CarRoundel", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      // Distance in the side view only, ignoring z, so the disc is projected straight onto the
      // flank instead of wrapping around it.
      const float d = std::hypot(p.x - 0.08f, p.y - 0.55f);
      RgbaF c = Mix(Hex(0xFFFFFF), Hex(0x2B2D42), SmoothStep(0.1f, 0.11f, d));
      // A level bar and a slanted stem. At y = 0.62 the stem's centre is 0.045 to the right of the
      // middle, inside the bar's half length of 0.06, so the two strokes join.
      const bool seven =
          (std::fabs(p.y - 0.62f) < 0.022f && std::fabs(p.x - 0.08f) < 0.06f) ||
          (std::fabs((p.x - 0.08f) - (p.y - 0.52f) * 0.45f) < 0.022f && p.y < 0.62f && p.y > 0.47f);
      if (seven && d < 0.1f) c = Hex(0xE63946);
      // Alpha bounds the roundel: the disc is white to 0.1, dark from 0.11, and gone by 0.14.
      c.a = std::fabs(p.z) > 0.3f ? 1.0f - SmoothStep(0.13f, 0.14f, d) : 0.0f;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
