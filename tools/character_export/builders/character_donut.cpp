// The donut: a plump ring standing on its edge, one torus whose front wears a thick coat of
// icing with a dripping edge; a happy face on the lower ring and two little boots.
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

constexpr float kTwoPi = 6.2831853f;
constexpr float kRing = 0.5f;   // from the hole's centre to the tube's
constexpr float kTube = 0.35f;  // the tube's radius across the ring
constexpr float kDepth = 0.3f;  // and front to back
constexpr float kCentreY = kRing + kTube;

// Around the tube: 0 on the front face, +-pi at the back; around the ring: 0 at the bottom.
float TubeAngle(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }
// The mesh's first and last rows of quads close a pole and so miss half their triangles: a ring
// has no pole, so those rows are squeezed to nothing and the ring closes between the next ones.
constexpr float kClosedRows = 160.0f;
float RingAngle(Vec2 uv) {
  const float e = 1.0f / kClosedRows;
  return Clamp01((uv.y - e) / (1.0f - 2.0f * e)) * kTwoPi;
}

// 0..1: the icing, over the front of the tube, its edge dripping in waves round the ring.
float IcingAt(Vec2 uv) {
  const float edge =
      0.95f + 0.22f * std::sin(RingAngle(uv) * 9.0f) + 0.1f * std::sin(RingAngle(uv) * 4.0f + 1.0f);
  return 1.0f - SmoothStep(edge - 0.06f, edge + 0.06f, std::fabs(TubeAngle(uv)));
}

Vec3 DonutPoint(Vec2 uv) {
  const float ring = RingAngle(uv), tube = TubeAngle(uv);
  const Vec3 out(std::sin(ring), -std::cos(ring), 0.0f);  // from the hole outwards
  const float swell = 1.0f + 0.05f * IcingAt(uv);         // the icing stands out a little
  return Vec3(0.0f, kCentreY, 0.0f) + out * (kRing + kTube * swell * std::sin(tube)) -
         Vec3(0.0f, 0.0f, kDepth * swell * std::cos(tube));
}

// The drizzle: a line over the top of the ring from one side of the face to the other (angles
// within kDrizzleEnd of the top), swinging in and out, as the level's path draws it. Its
// distance from the hole's centre at angle a (from the top).
constexpr float kDrizzleEnd = 2.1f;
constexpr float kDrizzleLobes = 6.0f;
float DrizzleRadius(float a) { return kRing + 0.11f * std::cos(kDrizzleLobes * a); }
// 1 within `width` of the drizzle's line, on the icing.
float DrizzleAt(Vec2 uv, const Vec3& p, float width) {
  const float x = p.x, y = p.y - kCentreY;
  const float a = std::atan2(x, y), r = std::hypot(x, y);
  const float slope = -0.11f * kDrizzleLobes * std::sin(kDrizzleLobes * a) / std::fmax(r, 0.1f);
  const float d = std::fabs(r - DrizzleRadius(a)) / std::sqrt(1.0f + slope * slope);
  return (1.0f - SmoothStep(width * 0.8f, width, d)) * SmoothStep(0.4f, 0.7f, IcingAt(uv)) *
         (1.0f - SmoothStep(kDrizzleEnd - 0.06f, kDrizzleEnd + 0.06f, std::fabs(a))) *
         (p.z < 0.0f ? 1.0f : 0.0f);
}

uint32_t Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float HashShare(uint32_t h, int k) { return static_cast<float>((h >> (k * 5)) & 31u) / 31.0f; }

// Sprinkles: one short rounded stick in each cell of the icing, at a seeded place and angle;
// `hue` gets the stick's seeded share.
float SprinkleAt(Vec2 uv, const Vec3& p, float* hue) {
  const float around = std::atan2(p.x, -p.z) * 0.5f, up = p.y;
  constexpr float kCell = 0.11f;
  const int cx = static_cast<int>(std::floor(around / kCell + 100.0f));
  const int cy = static_cast<int>(std::floor(up / kCell + 100.0f));
  float best = 0.0f;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      const uint32_t h = Hash(cx + dx, cy + dy);
      const float x0 =
          (static_cast<float>(cx + dx) - 100.0f + 0.2f + 0.6f * HashShare(h, 0)) * kCell;
      const float y0 =
          (static_cast<float>(cy + dy) - 100.0f + 0.2f + 0.6f * HashShare(h, 1)) * kCell;
      const float a = HashShare(h, 2) * 3.1416f;
      const float lx = (around - x0) * std::cos(a) + (up - y0) * std::sin(a);
      const float ly = -(around - x0) * std::sin(a) + (up - y0) * std::cos(a);
      const float capsule = std::hypot(std::fmax(std::fabs(lx) - 0.024f, 0.0f), ly);
      const float ink = 1.0f - SmoothStep(0.009f, 0.013f, capsule);
      if (ink > best) {
        best = ink;
        if (hue) *hue = HashShare(h, 3);
      }
    }
  }
  return best * SmoothStep(0.5f, 0.8f, IcingAt(uv));
}

std::shared_ptr<Texture2D> DonutCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("DonutCanvas", size, [&points](Vec2 uv, size_t texel) {
    // Golden dough, paler round the middle of the outer rim where it rose.
    const float rim = std::fabs(std::fabs(TubeAngle(uv)) - 1.57f);
    const RgbaF dough = Mix(Hex(0xF2C98A), Hex(0xD9964F), SmoothStep(0.2f, 1.2f, rim));
    const RgbaF icing = Mix(Hex(0xFFF6EC), Hex(0xFFFFFF), SmoothStep(0.4f, 1.6f, points[texel].y));
    return Mix(dough, icing, IcingAt(uv));
  });
}

}  // namespace

Character& BuildDonut(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                      const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Donut", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, kCentreY, 0.0f});

  const auto boot = LitMaterial("DonutBootMaterial", Hex(0x8C5A3C));
  const auto sole = LitMaterial("DonutSoleMaterial", Hex(0xFFFFFF));
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    SceneObject& foot = AddPart(scene, rig, tag + "Boot", nullptr, nullptr,
                                {0.24f * side, 0.0f, -0.06f}, Euler(0.0f, -12.0f * side, 0.0f));
    AddPart(scene, foot, tag + "BootTop", MakeEllipsoid("DonutBoot", {0.13f, 0.1f, 0.19f}, 10, 20),
            boot, {0.0f, 0.09f, -0.04f});
    AddPart(scene, foot, tag + "BootSole", MakeEllipsoid("DonutSole", {0.14f, 0.035f, 0.2f}, 8, 20),
            sole, {0.0f, 0.03f, -0.04f});
  }

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.2f, 0.4f}, {0.2f, 0.4f}};
  layout.eyeSize = 0.09f;
  layout.cheeks = {{-0.38f, 0.27f}, {0.38f, 0.27f}};
  layout.smileCentre = {0.0f, 0.27f};
  layout.smileWidth = 0.11f;
  layout.smileDepth = 0.05f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("LeftBoot", [](float t) { return Euler(6.0f * std::fmax(0.0f, Wave(t)), 12, 0); });
  idle.Rotation("RightBoot",
                [](float t) { return Euler(6.0f * std::fmax(0.0f, -Wave(t)), -12, 0); });
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.01f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.2f, true);
  pose.Position("Face", [](float t) { return Vec3(0.012f * Wave(t), 0.0f, 0.0f); });
  pose.Rotation("LeftBoot", [](float t) { return Euler(14.0f * std::fmax(0.0f, Wave(t)), 12, 0); });
  BlinkEyes(pose, 2, 0.35f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  // A little wobble in the air.
  shot.Rotation("Rig",
                [](float t) { return Euler(0.0f, 0.0f, 10.0f * Wave(t, 2.0f) * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareDonut(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared,
              BuildSurfaceMesh("DonutBody", &DonutPoint, static_cast<int>(kClosedRows), 96));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &DonutPoint);
  prepared.canvas = DonutCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("DonutSprinkles", size, [&points](Vec2 uv, size_t texel) {
      return Grey(1.0f - 0.55f * SprinkleAt(uv, points[texel], nullptr));
    });
  }
  // Soft polka dots round the ring.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("DonutDots", size, [](Vec2 uv, size_t) {
      const float a = uv.y * 28.0f, b = uv.x * 10.0f;
      const float row = std::round(b);
      const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f;
      const float d = std::hypot(a + shift - std::round(a + shift), b - row);
      return Grey(1.0f - 0.35f * (1.0f - SmoothStep(0.22f, 0.28f, d)));
    });
  }
  // The icing only: the dough stays as it was baked.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil =
        ShadeTexture("DonutIcingStencil", size, [](Vec2 uv, size_t) { return Mask(IcingAt(uv)); });
  }
  // The drizzle's line over the icing.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("DonutDrizzleStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(DrizzleAt(uv, points[texel], 0.075f));
    });
  }
  // Rainbow sprinkles over the icing.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("DonutRainbowSprinkles", size, [&points](Vec2 uv, size_t texel) {
      float hue = 0.0f;
      const float s = SprinkleAt(uv, points[texel], &hue);
      static const RgbaF kColours[] = {Hex(0xE63946), Hex(0x1D9BF0), Hex(0xFFC300), Hex(0x2DC653),
                                       Hex(0xFFFFFF)};
      RgbaF c = kColours[static_cast<int>(hue * 4.999f)];
      c.a = s;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
