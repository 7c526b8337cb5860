// Pebble: the sandbox figure, which already meets the look every character is held to, with
// the level textures of the tutorial.
#include <cmath>

#include "content/game/characters/character_kit.h"
#include "content/game/characters/characters.h"
#include "content/sandbox/sandbox_figure.h"
#include "content/sandbox/sandbox_meshes.h"
#include "content/sandbox/sandbox_textures.h"
#include "engine/core/scene_object.h"
#include "game/frame/character.h"

namespace dabble {

Character& BuildPebble(Scene& scene, SceneObject* parent, const CharacterSettings& settings) {
  SandboxFigureSettings figure;
  figure.canvasSize = settings.canvasSize;
  figure.layer = settings.layer;
  figure.brushColor = settings.brushColor;
  Character& character = BuildSandboxFigure(scene, parent, figure);
  character.Owner().SetName("Pebble");
  return character;
}

CharacterPaintAssets MakePebblePaint(int size) {
  CharacterPaintAssets assets;
  assets.canvas = MakeBodyCanvasTexture(size);
  assets.pattern = MakeStripePattern(size);
  // Polka dots evenly spaced on the surface: the grid runs in world lengths around and along.
  assets.pattern2 = ShadeTexture("PebbleDots", size, [](Vec2 uv) {
    const Vec3 p = FigureBodyPoint(uv);
    const float around = std::atan2(p.x, -p.z) * 0.55f;  // about the body's radius
    const float cx = std::round(around / 0.16f) * 0.16f, cy = std::round(p.y / 0.16f) * 0.16f;
    const float d = std::hypot(around - cx, p.y - cy);
    return Grey(1.0f - 0.4f * (1.0f - SmoothStep(0.045f, 0.055f, d)));
  });
  assets.stencil = MakeHeartStencil(size);
  // A gold star on the belly.
  assets.overlay = ShadeTexture("PebbleStar", size, [](Vec2 uv) {
    const Vec3 p = FigureBodyPoint(uv);
    if (p.z > 0.0f) return RgbaF{0, 0, 0, 0};
    const float x = p.x, y = p.y - 0.62f;
    const float angle = std::atan2(y, x), r = std::hypot(x, y);
    const float star = 0.13f + 0.09f * std::cos(5.0f * (angle - 1.5708f));
    const float inside = 1.0f - SmoothStep(star - 0.01f, star + 0.01f, r);
    RgbaF c = Hex(0xFFD43B);
    c.a = inside;
    return c;
  });
  return assets;
}

}  // namespace dabble
