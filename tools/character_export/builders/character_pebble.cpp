// Pebble: the sandbox figure, which already meets the look every character is held to, with
// the level textures of the tutorial.
#include <cmath>
#include <vector>

#include "tools/character_export/builders/character_kit.h"
#include "tools/character_export/builders/characters.h"
#include "game/sandbox/sandbox_figure.h"
#include "game/sandbox/sandbox_meshes.h"
#include "game/sandbox/sandbox_textures.h"
#include "engine/core/scene_object.h"
#include "game/frame/character.h"

namespace dabble {

// Wraps the sandbox figure as a character: PreparePebble repackages the figure's mesh, geometry
// and canvas and adds the level textures, and BuildPebble hands those same pieces back to the
// sandbox builder and renames the result. The canvas size has to agree in both steps, as each
// passes it on from the settings. Parts, face and animation are left to the sandbox builder.
Character& BuildPebble(Scene& scene, SceneObject* parent, const CharacterSettings& settings,
                       const PreparedCharacter& prepared) {
  SandboxFigureSettings figure;
  figure.canvasSize = settings.canvasSize;
  figure.layer = settings.layer;
  figure.brushColor = settings.brushColor;
  Character& character = BuildSandboxFigure(
      scene, parent, figure, {prepared.body, prepared.bodyGeometry, prepared.canvas});
  character.Owner().SetName("Pebble");
  return character;
}

PreparedCharacter PreparePebble(const CharacterSettings& settings) {
  const int size = settings.canvasSize;
  SandboxFigureBody body = PrepareSandboxFigureBody(size);
  PreparedCharacter prepared;
  prepared.body = std::move(body.mesh);
  prepared.bodyGeometry = std::move(body.geometry);
  prepared.canvas = std::move(body.canvas);
  CharacterPaintAssets& assets = prepared.paint;
  std::vector<Vec3> points;
  // Only the dots and the star read the texel points, so they are computed just for those layers.
  // Another layer that indexes this vector must be added to the condition, or it would read from
  // an empty one.
  if (settings.Wants(kPattern2Layer | kOverlayLayer)) points = TexelPoints(size, &FigureBodyPoint);
  if (settings.Wants(kPatternLayer)) assets.pattern = MakeStripePattern(size);
  // Polka dots evenly spaced on the surface: the grid runs in world lengths around and along.
  if (settings.Wants(kPattern2Layer)) {
    assets.pattern2 = ShadeTexture("PebbleDots", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      // The angle is measured from the front (-Z), so a dot column runs down the middle.
      const float around = std::atan2(p.x, -p.z) * 0.55f;  // about the body's radius
      // Rounds to the nearest dot centre: a height of 0.5 is 3.125 cells, which gives the centre
      // 0.48, only 0.02 away and well inside the dot.
      const float cx = std::round(around / 0.16f) * 0.16f, cy = std::round(p.y / 0.16f) * 0.16f;
      const float d = std::hypot(around - cx, p.y - cy);
      return Grey(1.0f - 0.4f * (1.0f - SmoothStep(0.045f, 0.055f, d)));
    });
  }
  if (settings.Wants(kStencilLayer)) assets.stencil = MakeHeartStencil(size);
  // A gold star on the belly.
  if (settings.Wants(kOverlayLayer)) {
    assets.overlay = ShadeTexture("PebbleStar", size, [&points](Vec2, size_t texel) {
      const Vec3& p = points[texel];
      if (p.z > 0.0f) return RgbaF{0, 0, 0, 0};
      const float x = p.x, y = p.y - 0.62f;
      const float angle = std::atan2(y, x), r = std::hypot(x, y);
      // The radius of the outline swings five times around, between 0.22 at the tips and 0.04 in
      // the notches; subtracting a quarter turn points one tip straight up.
      const float star = 0.13f + 0.09f * std::cos(5.0f * (angle - 1.5708f));
      const float inside = 1.0f - SmoothStep(star - 0.01f, star + 0.01f, r);
      RgbaF c = Hex(0xFFD43B);
      c.a = inside;
      return c;
    });
  }
  return prepared;
}

}  // namespace dabble
