// The cupcake: a ridged paper wrapper and a swirl of frosting in one surface, a cherry on top
// and a happy face on the wrapper.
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

// Turns one revolved profile into a textured cupcake mesh, then assembles it with a cherry, a face
// and three animation clips. PrepareCupcake comes first: it samples CupcakePoint for both the mesh
// and the per-texel positions, and shades the canvas and the wanted layers from those positions.
// BuildCupcake then takes that result and adds the scene objects, which the clips find by name.
// This height is where wrapper gives way to frosting; the profile, the relief and FrostingAt share
// it, so shape and colour change together.
constexpr float kWrapperTop = 0.72f;

// The profile and relief are put together once, on the first call, and later calls return the same
// body.
const RevolvedBody& CupcakeShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.0f, 0},
                       {0.44f, 0.0f, 0},
                       {0.5f, 0.04f, 0},
                       {0.58f, 0.4f, 0},
                       {0.64f, kWrapperTop, 0},
                       {0.7f, 0.8f, 0},
                       {0.72f, 0.9f, 0},
                       {0.62f, 1.0f, 0},
                       {0.6f, 1.08f, 0},
                       {0.52f, 1.2f, 0},
                       {0.46f, 1.28f, 0},
                       {0.36f, 1.42f, 0},
                       {0.22f, 1.56f, 0},
                       {0.1f, 1.68f, 0},
                       {0.0f, 1.74f, 0}});
    // Ridges on the wrapper; a twisting swirl in the frosting.
    body.relief = [](Vec2 uv, float height) {
      // One full turn over u. The waves below use whole multiples of it, 18 and 3, so they meet
      // without a step where u wraps from 1 to 0.
      const float angle = uv.x * 6.2832f;
      // 1 up to height 0.66, falling to 0 at 0.72, so the ridges die out just below the frosting.
      const float wrapper = 1.0f - SmoothStep(kWrapperTop - 0.06f, kWrapperTop, height);
      const float ridge = 0.03f * (0.5f + 0.5f * std::cos(angle * 18.0f));
      // Three lobes whose phase shifts with height: each crest turns 3 radians per unit of height,
      // about half a turn from the wrapper's top to the tip.
      const float swirl = 0.045f * std::sin(angle * 3.0f + height * 9.0f);
      // The swirl only starts at 0.77 and is full at 0.9. Between 0.72 and 0.77 both terms are
      // zero and the factor is exactly 1, which leaves a smooth rim between ridges and swirl.
      return 1.0f + wrapper * ridge +
             (1.0f - wrapper) * swirl * SmoothStep(kWrapperTop + 0.05f, 0.9f, height);
    };
    return body;
  }();
  return shape;
}

Vec3 CupcakePoint(Vec2 uv) { return CupcakeShape().Point(uv); }

// 0 up to height 0.71 and 1 from 0.75. Canvas, sprinkles and stencil all use this edge, so they
// line up.
float FrostingAt(Vec3 p) { return SmoothStep(kWrapperTop - 0.01f, kWrapperTop + 0.03f, p.y); }

std::shared_ptr<Texture2D> CupcakeCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("CupcakeCanvas", size, [&points](Vec2 uv, size_t texel) {
    // Points are looked up by texel index, so they must have been made for the same canvas size.
    const Vec3& p = points[texel];
    // The same 18 waves as the relief, so the paler pink lands on the raised part of each pleat.
    const float ridge = 0.5f + 0.5f * std::cos(uv.x * 6.2832f * 18.0f);
    const RgbaF wrapper = Mix(Hex(0xFFB3C6), Hex(0xFFD6E0), ridge);
    const RgbaF frosting = Mix(Hex(0xFFF3E6), Hex(0xFFFFFF), SmoothStep(0.8f, 1.6f, p.y));
    return Mix(wrapper, frosting, FrostingAt(p));
  });
}

// Sprinkles: short rounded sticks scattered over the frosting, at seeded angles.
float SprinkleAt(const Vec3& p, float* hue) {
  // Below the frosting this returns before hue is written, so a caller that reads hue must set it
  // first.
  if (FrostingAt(p) < 0.5f) return 0.0f;
  // Zero at the front (-Z), growing to either side. The 0.6 turns radians into roughly surface
  // length, so cells come out about as wide as they are high.
  const float around = std::atan2(p.x, -p.z) * 0.6f;
  const float cell = 0.12f;
  // Rounding down rather than towards zero keeps the cells either side of the front apart: around
  // = -0.05 gives cell -1, not 0.
  const float gx = std::floor(around / cell), gy = std::floor(p.y / cell);
  // Every texel in a cell gets the same hash, hence the same stick. The products are signed before
  // the cast: gx stays within -16 to 15 here and fits an int, but much smaller cells would
  // overflow it.
  const uint32_t hash = static_cast<uint32_t>(static_cast<int>(gx) * 73856093) ^
                        static_cast<uint32_t>(static_cast<int>(gy) * 19349663);
  const auto rand = [&](int k) {
    return static_cast<float>((hash * (2654435761u + 97u * k)) >> 8 & 1023u) / 1023.0f;
  };
  // Only the texel's own cell is looked up, so the centre keeps to its middle half, 0.03 to 0.09
  // of the 0.12.
  const Vec2 centre((gx + 0.25f + 0.5f * rand(1)) * cell, (gy + 0.25f + 0.5f * rand(2)) * cell);
  const float a = rand(3) * 3.1416f;
  const Vec2 d(around - centre.x, p.y - centre.y);
  // Turns the offset into the stick's own frame, with x along its length.
  const Vec2 local(d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a));
  // Distance to a line reaching 0.022 each way, which rounds the ends. A local offset of (0.03,
  // 0.006) leaves (0.008, 0.006), distance 0.01, halfway through the soft edge below.
  const float capsule = std::hypot(std::fmax(std::fabs(local.x) - 0.022f, 0.0f), local.y);
  if (hue) *hue = rand(4);
  return 1.0f - SmoothStep(0.008f, 0.012f, capsule);
}

}  // namespace

Character& BuildCupcake(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Cupcake", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.3f, 0.0f});

  const auto cherry = LitMaterial("CupcakeCherryMaterial", Hex(0xE63946));
  const auto stem = LitMaterial("CupcakeStemMaterial", Hex(0x6A994E));
  const auto shine = LitMaterial("CupcakeShineMaterial", Hex(0xFFFFFF));
  // An empty pivot at the frosting's tip, so that turning "Cherry" in a clip swings fruit, shine
  // and stem together about their foot.
  SceneObject& top = AddPart(scene, rig, "Cherry", nullptr, nullptr, {0.0f, 1.72f, 0.0f});
  AddPart(scene, top, "CherryFruit", MakeEllipsoid("Cherry", {0.15f, 0.14f, 0.15f}, 14, 24), cherry,
          {0.0f, 0.1f, 0.0f});
  AddPart(scene, top, "CherryShine", MakeEllipsoid("CherryShine", {0.035f, 0.03f, 0.02f}, 6, 10),
          shine, {-0.06f, 0.17f, -0.11f});
  AddPart(scene, top, "CherryStem", MakeEllipsoid("CherryStem", {0.018f, 0.14f, 0.018f}, 6, 10),
          stem, {0.04f, 0.3f, 0.0f}, Euler(0.0f, 0.0f, -20.0f));

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  // Eyes, cheeks and smile all lie below the wrapper's top at 0.72, clear of the frosting.
  layout.eyes = {{-0.19f, 0.5f}, {0.19f, 0.5f}};
  layout.eyeSize = 0.095f;
  layout.cheeks = {{-0.36f, 0.36f}, {0.36f, 0.36f}};
  layout.smileCentre = {0.0f, 0.34f};
  layout.smileWidth = 0.1f;
  layout.smileDepth = 0.045f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.2f, true);
  idle.Rotation("Cherry",
                [](float t) { return Euler(8.0f * Wave(t, 1.0f, 0.25f), 0.0f, 10.0f * Wave(t)); });
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.012f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.65f);
  ClipBuilder pose("Pose", 1.2f, true);
  pose.Rotation("Cherry", [](float t) { return Euler(0.0f, 0.0f, 18.0f * Wave(t)); });
  BlinkEyes(pose, 2, 0.35f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  shot.Scale("Rig", [](float t) {
    // A squash pulse over the first and last fifth of the clip, zero between. At t = 0.1 it peaks
    // at 1, giving a scale of (1.08, 0.9, 1.08); the body's base is at the rig's origin, so it
    // stays on the ground.
    const float land = t < 0.2f ? std::sin(t / 0.2f * 3.1416f)
                                : (t > 0.8f ? std::sin((t - 0.8f) / 0.2f * 3.1416f) : 0.0f);
    return Vec3(1.0f + 0.08f * land, 1.0f - 0.1f * land, 1.0f + 0.08f * land);
  });
  // The key holds the whole local position, so 1.72 must match the height given to the pivot
  // above. The cherry's hop adds to the rig's, which lifts it off the frosting.
  shot.Position("Cherry", [](float t) { return Vec3(0.0f, 1.72f + 0.15f * HopHeight(t), 0.0f); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareCupcake(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("CupcakeBody", &CupcakePoint, 112, 192));
  const int size = settings.canvasSize;
  // Sampled from the same function as the mesh, so marks placed by height and angle land where
  // they should on the model.
  const std::vector<Vec3> points = TexelPoints(size, &CupcakePoint);
  prepared.canvas = CupcakeCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("CupcakeSprinkles", size, [&points](Vec2, size_t texel) {
      return Grey(1.0f - 0.5f * SprinkleAt(points[texel], nullptr));
    });
  }
  // Wrapper stripes: the pleats alternate.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("CupcakePleats", size, [](Vec2 uv, size_t) {
      const float pleat = 0.5f + 0.5f * std::cos(uv.x * 6.2832f * 18.0f);
      return Grey(1.0f - 0.35f * SmoothStep(0.4f, 0.6f, pleat));
    });
  }
  // Frosting only: the wrapper stays as it is.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("CupcakeFrostingStencil", size, [&points](Vec2, size_t texel) {
      return Mask(FrostingAt(points[texel]));
    });
  }
  // Rainbow sprinkles over the frosting.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("CupcakeRainbowSprinkles", size, [&points](Vec2, size_t texel) {
      // Stays 0 for texels below the frosting, where SprinkleAt leaves it alone.
      float hue = 0.0f;
      const float s = SprinkleAt(points[texel], &hue);
      static const RgbaF kColours[] = {Hex(0xE63946), Hex(0x1D9BF0), Hex(0xFFC300), Hex(0x2DC653),
                                       Hex(0x9B5DE5)};
      // The factor is just under 5 so that a hue of exactly 1 gives index 4, the last colour, and
      // not 5.
      RgbaF c = kColours[static_cast<int>(hue * 4.999f)];
      c.a = s;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
