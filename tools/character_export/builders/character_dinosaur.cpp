// The dinosaur: a friendly long-necked green dinosaur, one tube swept from the tail tip over
// the back and up the neck to the round head, on four stubby legs, with soft plates along the
// back. Turned a little toward the viewer so the face shows.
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

// Sweeps a tube along a fixed spine to make the body, paints it by height and underside, and adds
// legs, plates, a face and clips. The spine runs from the tail at +x to the head at -x in the
// plane z = 0. PrepareDinosaur comes first: it samples DinosaurPoint for the mesh and the texel
// positions, derives a belly map from them, and shades the canvas and wanted layers with both.
// BuildDinosaur takes that result and reads the same swept shape again to seat the plates on the
// back. The clips find parts by name, so names and rest positions must agree between the two
// halves of that function.
const std::vector<Vec3>& DinosaurSpine() {
  static const std::vector<Vec3> spine{{1.2f, 0.42f, 0},  {0.85f, 0.55f, 0},  {0.4f, 0.75f, 0},
                                       {-0.05f, 0.8f, 0}, {-0.38f, 0.98f, 0}, {-0.55f, 1.3f, 0},
                                       {-0.62f, 1.6f, 0}, {-0.78f, 1.78f, 0}, {-1.0f, 1.8f, 0}};
  return spine;
}

const SweptBody& DinosaurShape() {
  // Each key gives a share of the way from tail to head and the tube's radii there: widest at 0.42
  // for the body, narrow at 0.7 for the neck, wide again at 0.92 for the head.
  static const SweptBody shape(DinosaurSpine(),
                               KeyedCurve{{{0.0f, {0.05f, 0.05f, 2}},
                                           {0.2f, {0.2f, 0.2f, 2}},
                                           {0.42f, {0.44f, 0.42f, 2}},
                                           {0.55f, {0.4f, 0.38f, 2}},
                                           {0.7f, {0.19f, 0.19f, 2}},
                                           {0.82f, {0.2f, 0.2f, 2}},
                                           {0.92f, {0.34f, 0.34f, 2}},
                                           {1.0f, {0.28f, 0.29f, 2}}}},
                               {0.05f, 0.3f});
  return shape;
}

Vec3 DinosaurPoint(Vec2 uv) { return DinosaurShape().Point(uv); }

// Per texel, 1 on the pale underside, 0 on the back.
std::vector<float> BellyMap(int size, const std::vector<Vec3>& points) {
  // u = 0.5 faces -Z, 0.25 and 0.75 are the top and bottom of the cut (which one depends on
  // the spine's direction): the belly is the side nearest the ground.
  const std::vector<Vec3> opposite = TexelPoints(size, [](Vec2 uv) {
    // The point half a turn round the same cut, with u kept within 0 to 1: 0.7 becomes 0.2.
    return DinosaurPoint({uv.x < 0.5f ? uv.x + 0.5f : uv.x - 0.5f, uv.y});
  });
  std::vector<float> belly(points.size());
  for (size_t i = 0; i < belly.size(); ++i) {
    // Positive where the far side of the tube is higher, which marks the underside whichever way
    // the spine runs. A texel at 0.5 with its opposite at 0.7 gets 0.5; flanks and back get 0. The
    // thin tail tip, only about 0.1 across, keeps the back's colour.
    belly[i] = SmoothStep(0.1f, 0.3f, opposite[i].y - points[i].y);
  }
  return belly;
}

std::shared_ptr<Texture2D> DinosaurCanvas(int size, const std::vector<Vec3>& points,
                                          const std::vector<float>& belly) {
  return ShadeTexture("DinosaurCanvas", size, [&](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    // Low parts get the same green as the leg material, so the legs blend into the body.
    const RgbaF back = Mix(Hex(0x7BCB6A), Hex(0x95DB82), SmoothStep(0.4f, 1.8f, p.y));
    return Mix(back, Hex(0xE9F7C8), belly[texel]);
  });
}

float SpotAt(const Vec3& p, float belly) {
  // The nearest point of a 0.2 grid in side view: x = 0.33 goes to 0.4. Depth is ignored, so both
  // flanks carry the same spots.
  const float cx = std::round(p.x / 0.2f) * 0.2f, cy = std::round(p.y / 0.2f) * 0.2f;
  // Seeded by the grid point, so the radius is constant within a spot. It runs from 0.025 to
  // 0.065, below half the grid step, so a spot ends before the next grid point takes over.
  const float r = 0.045f + 0.02f * std::sin(cx * 13.0f + cy * 7.0f);
  return (1.0f - SmoothStep(r - 0.006f, r + 0.006f, std::hypot(p.x - cx, p.y - cy))) *
         (1.0f - belly);
}

}  // namespace

Character& BuildDinosaur(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                         const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Dinosaur", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  // The turn has its own object because the Shot clip writes the rig's rotation, which would
  // replace a turn kept there.
  SceneObject& turn =
      AddPart(scene, rig, "Turn", nullptr, nullptr, Vec3(0.0f), Euler(0.0f, -35.0f, 0.0f));
  const PaintBody body = AddPaintBody(scene, turn, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &turn);
  head.GetTransform().SetLocalPosition({-0.85f, 1.8f, 0.0f});

  const auto skin = LitMaterial("DinosaurLegMaterial", Hex(0x7BCB6A));
  const auto plate = LitMaterial("DinosaurPlateMaterial", Hex(0xFFB347));
  const auto toe = LitMaterial("DinosaurToeMaterial", Hex(0xF4F1DE));
  RevolvedBody legShape({{0, 0, 0},
                         {0.13f, 0.0f, 0},
                         {0.15f, 0.05f, 0},
                         {0.14f, 0.3f, 0},
                         {0.16f, 0.46f, 0},
                         {0, 0.5f, 0}});
  // One mesh, shared by the four legs.
  const auto leg = BuildSurfaceMesh(
      "DinosaurLeg", [&](Vec2 uv) { return legShape.Point(uv); }, 16, 24);
  int index = 0;
  // The order fixes the numbering the Pose clip relies on: legs 0 and 1 at x = -0.22, 2 and 3 at
  // 0.5, with even numbers at negative z.
  for (const float x : {-0.22f, 0.5f}) {
    for (const float z : {-0.22f, 0.22f}) {
      const std::string tag = "Leg" + std::to_string(index++);
      SceneObject& legObject = AddPart(scene, turn, tag, leg, skin, {x, 0.0f, z});
      // Toes are children of their leg and so rise with it in the Pose clip.
      for (const float t : {-0.07f, 0.0f, 0.07f}) {
        AddPart(scene, legObject, tag + "Toe",
                MakeEllipsoid("DinosaurToe", {0.035f, 0.03f, 0.03f}, 6, 10), toe,
                {t, 0.03f, -0.135f});
      }
    }
  }
  // Plates along the top of the back, largest over the hips.
  const SweptBody& shape = DinosaurShape();
  const auto plateMesh = MakeEllipsoid("DinosaurPlate", {0.1f, 0.13f, 0.03f}, 8, 16);
  for (int i = 0; i < 7; ++i) {
    // Runs from 0.14 on the tail to 0.62 at the foot of the neck.
    const float v = 0.14f + 0.08f * static_cast<float>(i);
    Vec3 centre, tangent;
    shape.spine.At(v, centre, tangent);
    // At right angles to the spine within its plane. The sign depends on which way the spine runs,
    // hence the flip below.
    Vec3 up = glm::normalize(glm::cross(shape.side, tangent));
    if (up.y < 0.0f) up = -up;  // the spine runs tail to head, right to left
    const Vec3 r = shape.radii.At(v);
    // 0.6 for the first and last plate and 1.1 for the middle one. The Idle clip works out the
    // same size again, so change both together.
    const float size = 0.6f + 0.5f * std::sin(static_cast<float>(i) / 6.0f * 3.1416f);
    // Centred just inside the skin, at 0.95 of the radius, so the lower half of each plate is
    // buried and no gap shows.
    AddPart(scene, turn, "Plate" + std::to_string(i), plateMesh, plate, centre + up * (r.x * 0.95f),
            LookRotation(Vec3(0, 0, 1), up), Vec3(size));
  }

  SceneObject& face = scene.CreateObject("Face", &turn);
  FaceLayout layout;
  // Cancels the -35 degrees of the "Turn" object.
  layout.view = Euler(0.0f, 35.0f, 0.0f);  // straight at the viewer, through the turn
  // Seen from the side: one eye, the cheek behind the smile at the snout.
  layout.eyes = {{-0.6f, 1.88f}};
  layout.eyeSize = 0.1f;
  layout.cheeks = {{-0.47f, 1.74f}};
  layout.smileCentre = {-0.74f, 1.72f};
  layout.smileWidth = 0.07f;
  layout.smileDepth = 0.03f;
  layout.dotRadius = 0.016f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  for (int i = 0; i < 7; ++i) {
    const std::string name = "Plate" + std::to_string(i);
    const float size = 0.6f + 0.5f * std::sin(static_cast<float>(i) / 6.0f * 3.1416f);
    // The scale key replaces the plate's own scale, so it has to include its size. The offset
    // grows with i, which makes the swelling travel along the back.
    idle.Scale(name, [size, i](float t) {
      return Vec3(size * (1.0f + 0.08f * Wave(t, 1.0f, -0.12f * static_cast<float>(i))));
    });
  }
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.01f * Wave(t, 2.0f), 0.0f); });
  // One eye here, to match the layout.
  BlinkEyes(idle, 1, 0.6f);
  ClipBuilder pose("Pose", 1.6f, true);
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Leg" + std::to_string(i);
    pose.Position(name, [i](float t) {
      // Repeats the rest positions from the leg loop, since the key sets the whole position;
      // moving a leg there means changing it here too.
      const float x = i < 2 ? -0.22f : 0.5f, z = i % 2 ? 0.22f : -0.22f;
      return Vec3(
          x, 0.04f * std::fmax(0.0f, Wave(t, 1.0f, 0.5f * static_cast<float>(i % 2 ^ i / 2))), z);
    });
  }
  BlinkEyes(pose, 1, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.28f * HopHeight(t), 0.0f); });
  shot.Rotation("Rig", [](float t) { return Euler(0.0f, 0.0f, -6.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareDinosaur(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("DinosaurBody", &DinosaurPoint, 160, 96));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &DinosaurPoint);
  // Worked out once and shared by the canvas and all the layers, so their edges along the belly
  // agree.
  const std::vector<float> belly = BellyMap(size, points);
  prepared.canvas = DinosaurCanvas(size, points, belly);
  CharacterPaintAssets& assets = prepared.paint;
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("DinosaurSpots", size, [&](Vec2, size_t texel) {
      return Grey(1.0f - 0.45f * SpotAt(points[texel], belly[texel]));
    });
  }
  // Bands across the back and tail.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("DinosaurBands", size, [&belly](Vec2 uv, size_t texel) {
      // Nine waves from tail to head. A band is darkest, 0.6, where the wave is above 0.7, and
      // fades out towards the belly.
      const float band = 0.5f + 0.5f * std::cos(uv.y * 6.2832f * 9.0f);
      return Grey(1.0f - 0.4f * SmoothStep(0.55f, 0.7f, band) * (1.0f - belly[texel]));
    });
  }
  // The belly keeps its colour.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("DinosaurBackStencil", size, [&belly](Vec2, size_t texel) {
      return Mask(1.0f - belly[texel]);
    });
  }
  // Scales drawn over the back.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("DinosaurScales", size, [&](Vec2, size_t texel) {
      RgbaF c = Hex(0x3F8F46);
      // Uses the same spots as the pattern layer, so the two coincide. The colour is constant and
      // the shape lies in the alpha, 0.55 at most.
      c.a = 0.55f * SpotAt(points[texel], belly[texel]);
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
