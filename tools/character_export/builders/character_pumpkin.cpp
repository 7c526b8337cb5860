// The pumpkin: a round, ribbed pumpkin in one revolved surface that rises into its stubby stem
// at the top (a star-shaped crown round the stem's foot), a friendly face on the front rib and a
// curly tendril, unpainted, that sways.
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
constexpr int kRibs = 8;
constexpr float kStemFoot = 1.04f;  // height where the stem leaves the top

float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

// 1 in the middle of a rib (the front, angle 0, is one), 0 in the grooves between them.
float RibAt(float angle) { return 0.5f + 0.5f * std::cos(angle * kRibs); }
// How much of the ribbing shows at a height: none at the bottom pole and on the stem.
float RibbedAt(float height) {
  return SmoothStep(0.03f, 0.18f, height) * (1.0f - SmoothStep(0.9f, 0.99f, height));
}

const RevolvedBody& PumpkinShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.0f, 0.07f, 0},
                       {0.3f, 0.03f, 0},
                       {0.6f, 0.1f, 0},
                       {0.76f, 0.34f, 0},
                       {0.75f, 0.62f, 0},
                       {0.62f, 0.86f, 0},
                       {0.36f, 0.99f, 0},
                       {0.16f, 1.02f, 0},
                       {0.095f, 1.04f, 0},
                       {0.085f, 1.12f, 0},
                       {0.075f, 1.24f, 0},
                       {0.05f, 1.29f, 0},
                       {0.0f, 1.3f, 0}});
    body.relief = [](Vec2 uv, float height) {
      const float groove = std::pow(1.0f - RibAt(AngleOf(uv)), 3.0f);
      return 1.0f - 0.09f * groove * RibbedAt(height);
    };
    return body;
  }();
  return shape;
}

Vec3 PumpkinPoint(Vec2 uv) { return PumpkinShape().Point(uv); }

// The stem and the star-shaped crown round its foot.
float StemAt(Vec2 uv, const Vec3& p) {
  const float stem = SmoothStep(kStemFoot - 0.01f, kStemFoot + 0.01f, p.y);
  const float reach = 0.17f + 0.05f * std::cos(AngleOf(uv) * 5.0f);
  const float crown = SmoothStep(0.95f, 0.97f, p.y) *
                      (1.0f - SmoothStep(reach - 0.012f, reach + 0.012f, std::hypot(p.x, p.z)));
  return std::fmax(stem, crown);
}
// The thin lines down the grooves, which stay unpainted.
float GrooveLineAt(Vec2 uv, const Vec3& p) {
  const float step = kTwoPi / kRibs;
  const float a = AngleOf(uv) + 0.5f * step;
  const float off = std::fabs(a - step * std::round(a / step)) * std::hypot(p.x, p.z);
  return (1.0f - SmoothStep(0.01f, 0.018f, off)) * RibbedAt(p.y);
}
float RibsAt(Vec2 uv, const Vec3& p) {
  return (1.0f - StemAt(uv, p)) * (1.0f - GrooveLineAt(uv, p));
}

std::shared_ptr<Texture2D> PumpkinCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("PumpkinCanvas", size, [&points](Vec2 uv, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0xF6EBDD), Hex(0xFFF8EE), SmoothStep(0.1f, 0.9f, p.y));
    c = Mix(c, Hex(0xE3CDB3), GrooveLineAt(uv, p));
    return Mix(c, Mix(Hex(0xD9C4A3), Hex(0xEBDCC4), SmoothStep(1.0f, 1.28f, p.y)), StemAt(uv, p));
  });
}

}  // namespace

Character& BuildPumpkin(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                        const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Pumpkin", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 0.9f, 0.0f});

  // A curly tendril from the stem's foot: beads shrinking along a loose spiral.
  const auto vine = LitMaterial("PumpkinVineMaterial", Hex(0x5FAE3E));
  SceneObject& tendril = AddPart(scene, rig, "Tendril", nullptr, nullptr, {0.1f, 1.02f, -0.02f},
                                 Euler(0.0f, 0.0f, -20.0f));
  const auto bead = MakeEllipsoid("PumpkinTendrilBead", Vec3(1.0f), 8, 12);
  constexpr int kBeads = 32;
  for (int i = 0; i < kBeads; ++i) {
    const float t = static_cast<float>(i) / (kBeads - 1);
    const float angle = t * 1.6f * kTwoPi;
    const float radius = 0.11f * (1.0f - 0.55f * t);
    AddPart(scene, tendril, "TendrilBead" + std::to_string(i), bead, vine,
            {0.12f + radius * std::sin(angle), 0.1f - radius * std::cos(angle) + 0.04f * t, 0.0f},
            Quat(1, 0, 0, 0), Vec3(0.03f * (1.0f - 0.45f * t)));
  }

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.19f, 0.6f}, {0.19f, 0.6f}};
  layout.eyeSize = 0.11f;
  layout.cheeks = {{-0.36f, 0.45f}, {0.36f, 0.45f}};
  layout.smileCentre = {0.0f, 0.44f};
  layout.smileWidth = 0.16f;
  layout.smileDepth = 0.06f;
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("Tendril", [](float t) { return Euler(0.0f, 0.0f, -20.0f + 8.0f * Wave(t)); });
  idle.Position("Face", [](float t) { return Vec3(0.0f, 0.006f * Wave(t, 2.0f), 0.0f); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.0f, true);
  pose.Rotation("Tendril", [](float t) {
    return Euler(0.0f, 20.0f * Wave(t), -20.0f + 15.0f * Wave(t, 2.0f));
  });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.3f * HopHeight(t), 0.0f); });
  shot.Rotation("Tendril",
                [](float t) { return Euler(0.0f, 0.0f, -20.0f - 40.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PreparePumpkin(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("PumpkinBody", &PumpkinPoint, 144, 192));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &PumpkinPoint);
  prepared.canvas = PumpkinCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Each rib shaded darker toward its grooves, so the paint looks round.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("PumpkinRibShade", size, [](Vec2 uv, size_t) {
      return Grey(0.62f + 0.38f * std::sqrt(RibAt(AngleOf(uv))));
    });
  }
  // Fine lines up the stem and out along the crown's points, like the grain of a stalk.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("PumpkinStalkGrain", size, [](Vec2 uv, size_t) {
      const float line = 0.5f + 0.5f * std::cos(AngleOf(uv) * 30.0f);
      return Grey(1.0f - 0.35f * SmoothStep(0.6f, 0.9f, line));
    });
  }
  // The ribs, without the stem, its crown and the groove lines.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("PumpkinRibStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(RibsAt(uv, points[texel]));
    });
  }
  // The stem and its crown.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("PumpkinStemStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(StemAt(uv, points[texel]));
    });
  }
  // Little golden stars scattered over the ribs.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("PumpkinStars", size, [&points](Vec2 uv, size_t texel) {
      constexpr float kCell = 0.22f;
      const Vec3& p = points[texel];
      const float around = AngleOf(uv) * 0.7f / kCell, up = p.y / kCell;
      const auto [cx, cy, h] = SpotInCell(std::floor(around), std::floor(up));
      const float dx = around - cx, dy = up - cy;
      const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
      const float star = 0.13f + 0.07f * std::cos(a * 5.0f);
      RgbaF c = Hex(0xFFD43B);
      c.a =
          (h >> 29) % 2u == 0u ? (1.0f - SmoothStep(star - 0.02f, star, r)) * RibsAt(uv, p) : 0.0f;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
