// The duck: a plump yellow duckling, body and round head in one surface, with wings folded at
// its sides and a perky tail at the back; an orange bill, webbed feet and a tuft on its head.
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

// Angle around the body: 0 in front (-Z), +-pi at the back.
float AngleOf(Vec2 uv) { return (uv.x - 0.5f) * kTwoPi; }

// 0..1: how much of a folded wing lies at this angle and height (both sides): a rounded
// blade at each side, its tip dipping towards the back.
float WingBulge(float angle, float height) {
  const float a = std::fabs(angle);
  const float tipDip = 0.1f * SmoothStep(1.1f, 1.8f, a);
  const float d = std::hypot((a - 1.08f) / 0.62f, (height - 0.53f + tipDip) / 0.2f);
  return 1.0f - SmoothStep(0.75f, 1.0f, d);
}

const RevolvedBody& DuckShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.00f, 0.00f, 0},
                       {0.34f, 0.02f, 0},
                       {0.54f, 0.14f, 0},
                       {0.62f, 0.36f, 0},
                       {0.59f, 0.58f, 0},
                       {0.47f, 0.78f, 0},
                       {0.33f, 0.92f, 0},
                       {0.32f, 1.0f, 0},
                       {0.42f, 1.14f, 0},
                       {0.46f, 1.32f, 0},
                       {0.42f, 1.52f, 0},
                       {0.3f, 1.67f, 0},
                       {0.13f, 1.75f, 0},
                       {0.00f, 1.77f, 0}});
    // The wings stand out a little at the sides; the tail lifts from the back of the body.
    body.relief = [](Vec2 uv, float height) {
      const float angle = AngleOf(uv);
      const float back = std::pow(std::fmax(0.0f, -std::cos(angle)), 8.0f);
      const float tail =
          back * SmoothStep(0.3f, 0.55f, height) * (1.0f - SmoothStep(0.7f, 0.9f, height));
      return 1.0f + 0.07f * WingBulge(angle, height) + 0.42f * tail;
    };
    return body;
  }();
  return shape;
}

// The body is deeper front to back, and the head sits a little forward of it.
Vec3 DuckPoint(Vec2 uv) {
  Vec3 p = DuckShape().Point(uv);
  const float head = SmoothStep(0.85f, 1.1f, p.y);
  p.z = p.z * (1.18f - 0.18f * head) + 0.06f - 0.14f * head;
  return p;
}

float WingAt(Vec2 uv, const Vec3& p) {
  return SmoothStep(0.15f, 0.45f, WingBulge(AngleOf(uv), p.y));
}

// The pale chest, and the cheeks under the blush.
float ChestAt(Vec2 uv, const Vec3& p) {
  if (p.z > 0.05f) return 0.0f;
  const float chest = 1.0f - SmoothStep(0.8f, 1.0f, std::hypot(p.x / 0.34f, (p.y - 0.5f) / 0.36f));
  const float cheeks =
      1.0f -
      SmoothStep(0.7f, 1.0f, std::hypot((std::fabs(p.x) - 0.25f) / 0.13f, (p.y - 1.26f) / 0.1f));
  return std::fmax(chest, cheeks) * (1.0f - WingAt(uv, p));
}

std::shared_ptr<Texture2D> DuckCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("DuckCanvas", size, [&points](Vec2 uv, size_t texel) {
    const Vec3& p = points[texel];
    RgbaF c = Mix(Hex(0xFFE27A), Hex(0xFFD84D), SmoothStep(0.2f, 1.6f, p.y));
    c = Mix(c, Hex(0xF5BC2A), 0.75f * WingAt(uv, p));
    return Mix(c, Hex(0xFFF3C4), 0.8f * ChestAt(uv, p));
  });
}

// Soft feather scallops in rows, as on a duckling's down.
float FeatherAt(const Vec3& p) {
  const float around = std::atan2(p.x, -p.z) * 0.55f;
  const float row = std::floor(p.y / 0.11f);
  const float shift = static_cast<int>(row) % 2 == 0 ? 0.0f : 0.06f;
  const float fx = std::fmod(around + shift + 10.0f, 0.12f) - 0.06f;
  const float fy = p.y - row * 0.11f;
  const float arc = std::hypot(fx, fy * 0.8f);
  return SmoothStep(0.03f, 0.06f, arc) * (1.0f - SmoothStep(0.065f, 0.09f, arc));
}

std::shared_ptr<Mesh> FootMesh() {
  return MakeEllipsoid("DuckFoot", {0.17f, 0.05f, 0.22f}, 10, 20);
}

}  // namespace

Character& BuildDuck(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                     const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Duck", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);
  SceneObject& head = scene.CreateObject("Head", &rig);
  head.GetTransform().SetLocalPosition({0.0f, 1.35f, -0.08f});

  const auto bill = LitMaterial("DuckBillMaterial", Hex(0xFF9A3C));
  const auto billDark = LitMaterial("DuckBillLipMaterial", Hex(0xF07C22));
  const auto down = LitMaterial("DuckTuftMaterial", Hex(0xFFD84D));
  // The bill: a broad upper half over a smaller lower one, pushed out of the face.
  const SurfaceSpot billSpot = FrontSpot(prepared, {0.0f, 1.24f});
  SceneObject& billObject =
      AddPart(scene, rig, "Bill", nullptr, nullptr, billSpot.point + Vec3(0.0f, 0.0f, 0.02f));
  AddPart(scene, billObject, "UpperBill",
          MakeEllipsoid("DuckUpperBill", {0.2f, 0.07f, 0.16f}, 12, 24), bill,
          {0.0f, 0.03f, -0.08f});
  AddPart(scene, billObject, "LowerBill",
          MakeEllipsoid("DuckLowerBill", {0.15f, 0.045f, 0.12f}, 10, 20), billDark,
          {0.0f, -0.04f, -0.06f});
  SceneObject& tuft = AddPart(scene, rig, "Tuft", nullptr, nullptr, {0.0f, 1.74f, -0.1f});
  for (int i = 0; i < 3; ++i) {
    const float tilt = (static_cast<float>(i) - 1.0f) * 28.0f;
    AddPart(scene, tuft, "Feather" + std::to_string(i),
            MakeEllipsoid("DuckTuftFeather", {0.035f, 0.13f, 0.035f}, 8, 12), down,
            {0.0f, 0.08f, 0.0f}, Euler(0.0f, 0.0f, tilt));
  }
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    AddPart(scene, rig, tag + "Foot", FootMesh(), bill, {0.22f * side, 0.04f, -0.32f},
            Euler(0.0f, -14.0f * side, 0.0f));
  }

  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.16f, 1.42f}, {0.16f, 1.42f}};
  layout.eyeSize = 0.095f;
  layout.cheeks = {{-0.29f, 1.27f}, {0.29f, 1.27f}};
  layout.smile = false;  // the bill smiles for it
  AddFace(scene, face, prepared, layout);

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("Bill", [](float t) { return Euler(3.0f * std::fmax(0.0f, Wave(t, 2.0f)), 0, 0); });
  idle.Rotation("Tuft", [](float t) { return Euler(0.0f, 0.0f, 8.0f * Wave(t)); });
  idle.Rotation("LeftFoot", [](float t) { return Euler(0.0f, 14.0f + 4.0f * Wave(t), 0.0f); });
  BlinkEyes(idle, 2, 0.55f);
  ClipBuilder pose("Pose", 1.4f, true);
  pose.Rotation("Tuft", [](float t) { return Euler(0.0f, 0.0f, 18.0f * Wave(t)); });
  pose.Rotation("Bill", [](float t) { return Euler(6.0f * std::fmax(0.0f, Wave(t, 2.0f)), 0, 0); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.32f * HopHeight(t), 0.0f); });
  shot.Rotation("Rig", [](float t) { return Euler(0.0f, 0.0f, 6.0f * Wave(t, 2.0f)); });
  shot.Rotation("Tuft", [](float t) { return Euler(0.0f, 0.0f, 25.0f * Wave(t, 2.0f)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareDuck(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("DuckBody", &DuckPoint, 112, 160));
  const int size = settings.canvasSize;
  const std::vector<Vec3> points = TexelPoints(size, &DuckPoint);
  prepared.canvas = DuckCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("DuckFeathers", size, [&points](Vec2, size_t texel) {
      return Grey(1.0f - 0.16f * FeatherAt(points[texel]));
    });
  }
  // Soft shading: the paint deepens a little towards the bottom of the belly.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("DuckShade", size, [&points](Vec2, size_t texel) {
      return Grey(1.0f - 0.18f * SmoothStep(0.55f, 0.1f, points[texel].y));
    });
  }
  // The folded wings only.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("DuckWingStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(WingAt(uv, points[texel]));
    });
  }
  // The chest and the face round the eyes.
  if (settings.Wants(kStencil2Layer)) {
    assets.stencil2 = ShadeTexture("DuckChestStencil", size, [&points](Vec2 uv, size_t texel) {
      return Mask(ChestAt(uv, points[texel]));
    });
  }
  // A little white heart on the chest.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("DuckHeartOverlay", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      const float x = p.x / 0.12f, y = (p.y - 0.5f) / 0.12f;
      const float q = x * x + y * y - 1.0f;
      RgbaF c = Hex(0xFF8FAB);
      c.a = (p.z < 0.0f && q * q * q - x * x * y * y * y <= 0.0f) ? 1.0f : 0.0f;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
