// The cat: a ginger, pear-shaped body and broad head in one surface, with pointed ears, a pink
// nose, whiskers, paws and a curling tail.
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

// Makes the cat from one revolved outline that carries both body and head. PrepareCat samples that
// shape twice through CatPoint, once for the mesh and once for each canvas texel, and shades the
// fur and the requested paint layers from the resulting points. BuildCat takes the prepared
// result, adds ears, whiskers, limbs, face and tail as separate parts, and animates them by name.
// The front faces -Z, which is why the markings test the sign of z. Parts are placed by hand
// against the outline, so a change to its radii or heights can leave them buried or floating.
const RevolvedBody& CatShape() {
  static const RevolvedBody shape = [] {
    RevolvedBody body({{0.00f, 0.00f, 0},
                       {0.30f, 0.03f, 0},
                       {0.50f, 0.15f, 0},
                       {0.58f, 0.40f, 0},
                       {0.55f, 0.70f, 0},
                       {0.45f, 0.94f, 0},
                       {0.40f, 1.07f, 0},
                       {0.50f, 1.20f, 0},
                       {0.60f, 1.42f, 0},
                       {0.58f, 1.66f, 0},
                       {0.46f, 1.84f, 0},
                       {0.26f, 1.95f, 0},
                       {0.08f, 1.99f, 0},
                       {0.00f, 2.00f, 0}});
    body.scale = {1.1f, 1.0f};
    return body;
  }();
  return shape;
}

Vec3 CatPoint(Vec2 uv) { return CatShape().Point(uv); }

// How much of the cream belly and muzzle shows at p (0..1).
float CreamAt(Vec3 p) {
  // Cuts the cream off at the cat's sides. The ellipses below ignore z, so without this they would
  // appear on the back too.
  if (p.z > 0.0f) return 0.0f;
  // Normalised distance from the belly's centre: solid up to 85% of the ellipse and gone at its
  // rim. The point (0.18, 0.5) gives 0.18 / 0.36 = 0.5 and is fully cream.
  const float belly = 1.0f - SmoothStep(0.85f, 1.0f, std::hypot(p.x / 0.36f, (p.y - 0.5f) / 0.38f));
  const float muzzle =
      1.0f - SmoothStep(0.85f, 1.0f, std::hypot(p.x / 0.26f, (p.y - 1.4f) / 0.15f));
  // The belly ends at y = 0.88 and the muzzle begins at 1.25, so the two patches stay apart and
  // the larger value is simply whichever one applies.
  return std::fmax(belly, muzzle);
}

// The tabby's soft darker bands across the back and head.
float TabbyAt(Vec3 p) {
  // Fades in from front to back as z goes from -0.1 to 0.3; the sine in x makes that border
  // uneven.
  const float back = SmoothStep(-0.1f, 0.3f, p.z + 0.05f * std::sin(p.x * 6.0f));
  // Bands repeat every 2 pi / 18, about 0.35 of height, and the sine in x bends them.
  const float band = 0.5f + 0.5f * std::cos(p.y * 18.0f + std::sin(p.x * 4.0f));
  return back * SmoothStep(0.55f, 0.9f, band);
}

std::shared_ptr<Texture2D> CatCanvas(int size, const std::vector<Vec3>& points) {
  return ShadeTexture("CatCanvas", size, [&points](Vec2, size_t texel) {
    const Vec3& p = points[texel];
    // The 0.6 limits the bands to a partial blend toward the darker orange. Cream is mixed in
    // afterwards so that it covers any band reaching the front.
    RgbaF c = Mix(Hex(0xF7B267), Hex(0xE8964A), 0.6f * TabbyAt(p));
    return Mix(c, Hex(0xFFF1DC), CreamAt(p));
  });
}

std::shared_ptr<Mesh> EarMesh(float scale) {
  RevolvedBody ear({{0.0f, 0.0f, 0},
                    {0.17f, 0.01f, 0},
                    {0.15f, 0.1f, 0},
                    {0.08f, 0.22f, 0},
                    {0.02f, 0.29f, 0},
                    {0.0f, 0.3f, 0}});
  // Flattens the ear front to back. This is separate from the `scale` argument, which resizes the
  // finished points evenly about the middle of the base.
  ear.scale = {1.0f, 0.45f};
  return BuildSurfaceMesh(
      "CatEar", [&](Vec2 uv) { return ear.Point(uv) * scale; }, 16, 24);
}

std::shared_ptr<Mesh> TailMesh() {
  KeyedCurve radii{
      {{0.0f, {0.085f, 0.085f, 2}}, {0.7f, {0.075f, 0.075f, 2}}, {1.0f, {0.07f, 0.07f, 2}}}};
  // The spine stays in the XY plane because SweptBody derives its cross-section from the default
  // +Z side vector. It starts at the origin, so rotating the tail's node swings it from its root.
  SweptBody tail(
      {{0.0f, 0.0f, 0}, {0.45f, 0.02f, 0}, {0.72f, 0.3f, 0}, {0.72f, 0.7f, 0}, {0.56f, 0.88f, 0}},
      radii, {0.06f, 0.08f});
  return BuildSurfaceMesh(
      "CatTail", [&](Vec2 uv) { return tail.Point(uv); }, 48, 20);
}

}  // namespace

Character& BuildCat(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                    const PreparedCharacter& prepared) {
  SceneObject& root = scene.CreateObject("Cat", parent);
  SceneObject& rig = scene.CreateObject("Rig", &root);
  const PaintBody body = AddPaintBody(scene, rig, "Body", prepared, settings);

  SceneObject& head = scene.CreateObject("Head", &rig);
  // Ears and whiskers hang from this node, so their heights are relative to 1.5: an ear at 0.3
  // stands at 1.8 on the body. Paws, arms and face hang from the rig and use body heights
  // directly.
  head.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});

  const auto fur = LitMaterial("CatFurMaterial", Hex(0xF7B267));
  const auto pink = LitMaterial("CatPinkMaterial", Hex(0xFF9EB0));
  const auto cream = LitMaterial("CatCreamMaterial", Hex(0xFFF1DC));
  const auto whisker = LitMaterial("CatWhiskerMaterial", Hex(0x8A7A72));
  const auto ear = EarMesh(1.0f), innerEar = EarMesh(0.62f);
  for (const float side : {-1.0f, 1.0f}) {
    const std::string tag = side < 0 ? "Left" : "Right";
    // The sign of `side` leans each ear outward. The left ear therefore rests at +24 degrees, the
    // value its Idle track starts from.
    SceneObject& earObject = AddPart(scene, head, tag + "Ear", ear, fur,
                                     {0.34f * side, 0.3f, 0.02f}, Euler(0.0f, 0.0f, -24.0f * side));
    // At its base the ear is 0.17 * 0.45, about 0.077, deep on each side of its middle. The inner
    // ear is about 0.047 deep, so moving it 0.05 forward brings its front to about 0.097, just
    // proud of the fur, while its back stays buried.
    AddPart(scene, earObject, tag + "InnerEar", innerEar, pink, {0.0f, 0.03f, -0.05f});
    for (int w = 0; w < 3; ++w) {
      // Gives tilts of -12, 0 and 12 degrees for the three whiskers, mirrored by `side`.
      const float tilt = (static_cast<float>(w) - 1.0f) * 12.0f;
      SceneObject& pivot = AddPart(scene, head, tag + "Whisker" + std::to_string(w), nullptr,
                                   nullptr, {0.2f * side, -0.07f - 0.035f * w, -0.52f},
                                   Euler(0.0f, 12.0f * side, tilt * side));
      // The ellipsoid is moved out by its own half length, 0.19, so its inner end stays on the
      // pivot and the pivot's rotation turns it from the cheek.
      AddPart(scene, pivot, tag + "WhiskerLine" + std::to_string(w),
              MakeEllipsoid("CatWhisker", {0.19f, 0.007f, 0.007f}, 4, 8), whisker,
              {0.19f * side, 0, 0});
    }
    AddPart(scene, rig, tag + "Paw", MakeEllipsoid("CatPaw", {0.15f, 0.09f, 0.2f}, 10, 20), cream,
            {0.24f * side, 0.06f, -0.38f});
    AddPart(scene, rig, tag + "Arm", MakeEllipsoid("CatArm", {0.1f, 0.24f, 0.1f}, 10, 16), fur,
            {0.55f * side, 0.72f, -0.12f}, Euler(0.0f, 0.0f, 22.0f * side));
  }
  SceneObject& face = scene.CreateObject("Face", &rig);
  FaceLayout layout;
  layout.eyes = {{-0.2f, 1.6f}, {0.2f, 1.6f}};
  layout.eyeSize = 0.1f;
  layout.cheeks = {{-0.36f, 1.44f}, {0.36f, 1.44f}};
  layout.smileCentre = {0.0f, 1.39f};
  layout.smileWidth = 0.09f;
  layout.smileDepth = 0.035f;
  layout.dotRadius = 0.017f;
  AddFace(scene, face, prepared, layout);
  AddSurfacePart(scene, face, "Nose", MakeEllipsoid("CatNose", {0.055f, 0.038f, 0.035f}, 8, 14),
                 pink, FrontSpot(prepared, {0.0f, 1.46f}), 0.0f);

  AddPart(scene, rig, "Tail", TailMesh(), fur, {0.25f, 0.25f, 0.42f});

  ClipBuilder idle("Idle", 2.4f, true);
  idle.Rotation("Tail", [](float t) { return Euler(0.0f, 0.0f, 10.0f * Wave(t)); });
  // Tracks hold whole rotations, so the resting 24 degrees is part of the value. The fmax drops
  // the negative half of the wave, so the ear flicks one way from rest and then pauses.
  idle.Rotation("LeftEar", [](float t) {
    return Euler(0.0f, 0.0f, 24.0f + 6.0f * std::fmax(0.0f, Wave(t, 2.0f)));
  });
  idle.Rotation("LeftArm", [](float t) { return Euler(0.0f, 0.0f, -22.0f - 5.0f * Wave(t)); });
  idle.Rotation("RightArm", [](float t) { return Euler(0.0f, 0.0f, 22.0f + 5.0f * Wave(t)); });
  BlinkEyes(idle, 2, 0.6f);
  ClipBuilder pose("Pose", 1.6f, true);
  pose.Rotation("Tail", [](float t) { return Euler(0.0f, 0.0f, 20.0f * Wave(t)); });
  // Pose holds the arms around 40 degrees instead of the resting 22, with opposite signs left and
  // right to keep them mirrored.
  pose.Rotation("LeftArm", [](float t) { return Euler(0.0f, 0.0f, -40.0f - 10.0f * Wave(t)); });
  pose.Rotation("RightArm", [](float t) { return Euler(0.0f, 0.0f, 40.0f + 10.0f * Wave(t)); });
  BlinkEyes(pose, 2, 0.3f);
  ClipBuilder shot("Shot", 1.0f, true);
  shot.Position("Rig", [](float t) { return Vec3(0.0f, 0.35f * HopHeight(t), 0.0f); });
  shot.Rotation("Tail", [](float t) { return Euler(0.0f, 0.0f, 25.0f * Wave(t, 2.0f)); });
  // Starts from the resting 22 degrees and adds up to 100 as HopHeight goes to 1, so the arms rise
  // and fall with the rig's jump.
  shot.Rotation("LeftArm",
                [](float t) { return Euler(0.0f, 0.0f, -22.0f - 100.0f * HopHeight(t)); });
  shot.Rotation("RightArm",
                [](float t) { return Euler(0.0f, 0.0f, 22.0f + 100.0f * HopHeight(t)); });
  CharacterAnimation& animation = AddCharacterAnimation(root, idle.clip, pose.clip, shot.clip);
  return FinishCharacter(root, body, head.GetTransform(), animation);
}

PreparedCharacter PrepareCat(const CharacterSettings& settings) {
  PreparedCharacter prepared;
  PrepareBody(prepared, BuildSurfaceMesh("CatBody", &CatPoint, 96, 128));
  const int size = settings.canvasSize;
  // One point for each texel of a `size` by `size` canvas, in the order the shading functions
  // index them.
  const std::vector<Vec3> points = TexelPoints(size, &CatPoint);
  prepared.canvas = CatCanvas(size, points);
  CharacterPaintAssets& assets = prepared.paint;
  // Tiger stripes: wavy bands around the body.
  if (settings.Wants(kPatternLayer)) {
    assets.pattern = ShadeTexture("CatStripes", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      // The angle is 0 at the front and reaches plus or minus pi at the seam. The whole factor 3
      // makes the sine agree on both sides there, so the stripes join up. They repeat whenever
      // this value grows by 2, about 0.18 of height.
      const float wave = p.y * 11.0f + 0.6f * std::sin(std::atan2(p.x, -p.z) * 3.0f);
      return Grey(1.0f - 0.42f * SmoothStep(0.3f, 0.6f, 0.5f + 0.5f * std::cos(wave * 3.14159f)));
    });
  }
  // Paw prints scattered over the body.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("CatPaws", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      // Turns the angle into an approximate length at radius 0.55, so the prints keep roughly even
      // proportions around the body.
      const float around = std::atan2(p.x, -p.z) * 0.55f;
      const float cell = 0.3f;
      // Snaps to the nearest print centre, leaving x and y within 0.15 of it. Around = 0.4 gives
      // round(1.33) * 0.3 = 0.3, so x = 0.1. A print reaches only about 0.1 from its centre, so
      // neighbouring cells need no check.
      const float cx = std::round(around / cell) * cell, cy = std::round(p.y / cell) * cell;
      const float x = around - cx, y = p.y - cy;
      float ink = 1.0f - SmoothStep(0.05f, 0.06f, std::hypot(x, (y + 0.02f) * 1.2f));
      // Three toes above the pad: the middle one is centred at y = 0.07, and the outer two drop by
      // 0.055 * 0.4 to 0.048, forming an arc.
      for (const float tx : {-0.055f, 0.0f, 0.055f}) {
        ink = std::fmax(
            ink,
            1.0f - SmoothStep(0.022f, 0.03f, std::hypot(x - tx, y - 0.07f + std::fabs(tx) * 0.4f)));
      }
      return Grey(1.0f - 0.45f * ink);
    });
  }
  // Only the cream belly and muzzle take paint.
  if (settings.Wants(kStencilLayer)) {
    assets.stencil = ShadeTexture("CatBellyStencil", size, [&points](Vec2, size_t texel) {
      return Mask(CreamAt(points[texel]));
    });
  }
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("CatHeartOverlay", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      const float x = p.x / 0.2f, y = (p.y - 0.55f) / 0.2f;
      // The heart is the set where q cubed minus x squared times y cubed is at most 0. At its
      // centre q is -1, which is inside; along x = 0 it runs from y = -1 to 1, or heights 0.35 to
      // 0.75 on the belly.
      const float q = x * x + y * y - 1.0f;
      RgbaF c = Hex(0xFF5C8A);
      c.a = (p.z < 0.0f && q * q * q - x * x * y * y * y <= 0.0f) ? 1.0f : 0.0f;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
