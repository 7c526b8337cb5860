/*
 * Registers named generators that turn a scene file's parameters into sprites, textures, meshes
 * and sounds, along with one component type. Small helpers read and check the sizes and indices,
 * then call a maker function only with values in range. A bad value is reported through
 * AssetParams::Fail and the generator returns null. The simple cases go through the Add...
 * helpers, while generators with parameters of their own are written out as functions or lambdas.
 * Bonus brush art and level types are added at the end by their own registration functions.
 */
#include "game/registry/game_types.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/game_sounds.h"
#include "game/characters/level_types.h"
#include "game/frame/game_camera_reset.h"
#include "game/registry/bonus_brush_art.h"
#include "game/ui/ui_sprites.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace dabble {
namespace {

// Bounds each side separately, so the largest square allowed holds 4096 x 4096 = 16,777,216
// pixels.
constexpr int kMaxPixels = 4096;

// A size in pixels at `key`, 1..kMaxPixels; 0 (reported) when out of range.
int Pixels(AssetParams& p, const char* key, int fallback) {
  // The fallback goes through the same range check as an authored value, so defaults must also lie
  // in 1..kMaxPixels.
  const int n = p.Value(key, fallback);
  if (n < 1 || n > kMaxPixels) {
    p.Fail(std::string("\"") + key + "\" must be 1.." + std::to_string(kMaxPixels), key);
    // 0 can mark failure because no valid size is 0; callers test for it before making anything.
    return 0;
  }
  return n;
}

// An index at `key` in 0..count-1; -1 (reported) when out of range.
int Index(AssetParams& p, const char* key, int count) {
  // Without the key the first entry, 0, is used.
  const int n = p.Value(key, 0);
  if (n < 0 || n >= count) {
    p.Fail(std::string("\"") + key + "\" must be 0.." + std::to_string(count - 1), key);
    // Failure is -1 here, unlike in Pixels, because 0 is a valid index.
    return -1;
  }
  return n;
}

// A sprite generator taking one size (`key`, default `fallback`).
void AddSizedSprite(AssetTypes& a, const char* name, const char* key, int fallback,
                    std::shared_ptr<Sprite> (*make)(int)) {
  // The lambda runs after this function has returned, so it captures by copy. For `key` that
  // copies only the pointer: pass a string literal or something else that outlives the registry.
  a.AddGenerator<Sprite>(name, [=](AssetParams& p) -> std::shared_ptr<Sprite> {
    const int n = Pixels(p, key, fallback);
    return n > 0 ? make(n) : nullptr;
  });
}

// A sprite generator taking {"width", "height"}.
void AddBoxSprite(AssetTypes& a, const char* name, int width, int height,
                  std::shared_ptr<Sprite> (*make)(int, int)) {
  a.AddGenerator<Sprite>(name, [=](AssetParams& p) -> std::shared_ptr<Sprite> {
    // Both sizes are read before either is tested, so a file with two bad values gets both
    // reported.
    const int w = Pixels(p, "width", width);
    const int h = Pixels(p, "height", height);
    return w > 0 && h > 0 ? make(w, h) : nullptr;
  });
}

// A sound generator taking {"variant": n}, n in 0..count-1.
void AddVariantSound(AssetTypes& a, const char* name, int count,
                     std::shared_ptr<AudioClip> (*make)(int)) {
  a.AddGenerator<AudioClip>(name, [=](AssetParams& p) -> std::shared_ptr<AudioClip> {
    const int v = Index(p, "variant", count);
    return v >= 0 ? make(v) : nullptr;
  });
}

// A sound without settings; whatever parameters the file gives are not looked at.
void AddPlainSound(AssetTypes& a, const char* name, std::shared_ptr<AudioClip> (*make)()) {
  a.AddGenerator<AudioClip>(name, [=](AssetParams&) { return make(); });
}

// Mixes each channel, alpha included, from a (t = 0) to b (t = 1). Keep t in 0..1: the result then
// stays between the two inputs and the cast to uint8_t cannot wrap.
Rgba32 Lerp(Rgba32 a, Rgba32 b, float t) {
  auto mix = [t](uint8_t x, uint8_t y) {
    // The subtraction is done in float so that falling channels work, and lround avoids the
    // downward bias of a plain cast. From 233 to 191 at t = 0.5 this gives 233 - 21 = 212.
    return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// {"top": [r, g, b, a], "bottom": [...], "height": n}: a 4 x n texture, bottom row first,
// smooth from bottom to top (linear filtering, clamped).
std::shared_ptr<Texture2D> MakeVerticalGradient(AssetParams& p) {
  const int h = Pixels(p, "height", 256);
  if (h == 0) return nullptr;
  const Rgba32 top = p.Value("top", Rgba32{191, 227, 247, 255});
  const Rgba32 bottom = p.Value("bottom", Rgba32{233, 246, 253, 255});
  auto texture = std::make_shared<Texture2D>(4, h);
  texture->name = "VerticalGradient";
  for (int y = 0; y < h; ++y) {
    // Dividing by h - 1 makes the last row exactly `top`: with h = 256, row 0 has t = 0 and row
    // 255 has t = 1. A single row would divide by zero, so it takes the bottom colour.
    const Rgba32 c = Lerp(bottom, top, h > 1 ? static_cast<float>(y) / (h - 1) : 0.0f);
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, c);
  }
  // With a repeating wrap, linear filtering at the upper edge would blend in the bottom row's
  // colour, and the other way round.
  texture->wrap = WrapMode::Clamp;
  return texture;
}

// {"size": n, "color": [r, g, b, a], "pixelsPerUnit": f}: a square of one colour.
std::shared_ptr<Sprite> MakeSolidSprite(AssetParams& p) {
  const int n = Pixels(p, "size", 64);
  if (n == 0) return nullptr;
  auto texture = std::make_shared<Texture2D>(n, n);
  texture->name = "Solid";
  texture->Fill(p.Value("color", Rgba32{255, 255, 255, 255}));
  // The pivot is the centre. With the defaults, 64 pixels at 100 pixels per unit make a sprite
  // 0.64 units wide.
  auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, p.Value("pixelsPerUnit", 100.0f));
  sprite->name = "Solid";
  return sprite;
}

// {"size": n, "pixelsPerUnit": f}: a white disc filling the square (alpha 0 outside), the
// opening of the transition's iris.
std::shared_ptr<Sprite> MakeDiscSprite(AssetParams& p) {
  const int n = Pixels(p, "size", 64);
  if (n == 0) return nullptr;
  auto texture = std::make_shared<Texture2D>(n, n);
  texture->name = "Disc";
  const float r = n * 0.5f;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distances are measured from pixel centres, hence the 0.5, which keeps the disc symmetric
      // for odd and even sizes.
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // Alpha falls from 1 to 0 over one pixel across the rim, which smooths the edge. With n = 64
      // (r = 32), pixel (63, 32) lies 31.504 from the centre, giving 0.996 and alpha 254; corner
      // (0, 0) lies about 44.5 away and clamps to 0.
      const float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      texture->SetPixel(x, y, Rgba32{255, 255, 255, static_cast<uint8_t>(std::lround(edge * 255))});
    }
  }
  auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, p.Value("pixelsPerUnit", 100.0f));
  sprite->name = "Disc";
  return sprite;
}

// {"width": w, "height": h}: a quad in the XY plane facing -Z (toward a camera looking along
// +Z), centred on the origin, UV (0, 0) at the bottom-left.
std::shared_ptr<Mesh> MakeQuad(AssetParams& p) {
  // Halved at once: w and h are distances from the centre to the edges.
  const float w = p.Value("width", 1.0f) * 0.5f;
  const float h = p.Value("height", 1.0f) * 0.5f;
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(w > 0.0f) || !(h > 0.0f)) {
    p.Fail("\"width\" and \"height\" must be above 0");
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Quad";
  mesh->positions = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
  mesh->normals.assign(4, glm::vec3(0, 0, -1));
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The corners are wound so that both triangles' cross products point along -Z, agreeing with the
  // normals. Reversing the order would turn the quad away from the camera under back-face culling.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

}  // namespace

// The strings registered here are what scene files refer to, so renaming one breaks the files that
// use it. The defaults matter in the same way: a file that omits a size gets the one given here.
void RegisterGameContentTypes(SceneTypes& types) {
  types.components.Register<GameCameraReset>("GameCameraReset");

  AssetTypes& a = types.assets;

  // UI pictures (game/ui/ui_sprites.h).
  AddBoxSprite(a, "ui.card", 560, 560, MakeCardSprite);
  a.AddGenerator<Sprite>("ui.roundButton", [](AssetParams& p) -> std::shared_ptr<Sprite> {
    const std::string icon = p.Value("icon", std::string("play"));
    ButtonIcon kind;
    if (icon == "play") kind = ButtonIcon::Play;
    else if (icon == "next") kind = ButtonIcon::Next;
    else if (icon == "restart") kind = ButtonIcon::Restart;
    else if (icon == "finish") kind = ButtonIcon::Finish;
    else {
      // Returning here also guarantees that `kind` has been set by the time it is used below.
      p.Fail("\"icon\" must be play, next, restart or finish", "icon");
      return nullptr;
    }
    const int d = Pixels(p, "diameter", 140);
    return d > 0 ? MakeRoundButtonSprite(kind, d) : nullptr;
  });
  a.AddGenerator<Sprite>("ui.brushSwatch", [](AssetParams& p) -> std::shared_ptr<Sprite> {
    // Without parameters the swatch is white, has no pattern preview and is 150 pixels across.
    const Rgba32 colour = p.Value("color", Rgba32{255, 255, 255, 255});
    const bool pattern = p.Value("patternPreview", false);
    const int d = Pixels(p, "diameter", 150);
    return d > 0 ? MakeBrushSwatchSprite(colour, pattern, d) : nullptr;
  });
  AddSizedSprite(a, "ui.hand", "height", 180, MakeHandCursorSprite);
  AddSizedSprite(a, "ui.coin", "diameter", 96, MakeCoinSprite);
  AddBoxSprite(a, "ui.failStamp", 640, 260, MakeFailStampSprite);
  AddBoxSprite(a, "ui.progressTrack", 760, 56, MakeProgressTrackSprite);
  AddBoxSprite(a, "ui.progressFill", 760, 56, MakeProgressFillSprite);
  AddBoxSprite(a, "ui.progressBubble", 180, 120, MakeProgressBubbleSprite);
  AddSizedSprite(a, "ui.star", "size", 260, MakeStarSprite);
  AddSizedSprite(a, "ui.heart", "size", 260, MakeHeartSprite);
  AddSizedSprite(a, "ui.niceBadge", "size", 320, MakeNiceBadgeSprite);
  AddSizedSprite(a, "ui.hintRing", "size", 220, MakeHintRingSprite);
  a.AddGenerator<Sprite>("ui.solid", MakeSolidSprite);
  a.AddGenerator<Sprite>("ui.disc", MakeDiscSprite);

  // The backdrop.
  a.AddGenerator<Texture2D>("game.verticalGradient", MakeVerticalGradient);
  a.AddGenerator<Mesh>("game.quad", MakeQuad);

  // Sounds (game/audio/game_sounds.h).
  a.AddGenerator<AudioClip>("sound.music", [](AssetParams& p) -> std::shared_ptr<AudioClip> {
    // Written out instead of using AddVariantSound because its key is "track", not "variant".
    const int t = Index(p, "track", 2);
    return t >= 0 ? MakeMusicTrack(t) : nullptr;
  });
  AddVariantSound(a, "sound.coinDing", 2, MakeCoinDing);
  AddVariantSound(a, "sound.win", 2, MakeWin);
  AddVariantSound(a, "sound.fail", 2, MakeFail);
  AddPlainSound(a, "sound.clean", MakeClean);
  AddPlainSound(a, "sound.wash", MakeWash);
  AddPlainSound(a, "sound.uiClick", MakeUIClick);
  AddVariantSound(a, "sound.whoosh", 2, MakeWhoosh);
  AddVariantSound(a, "sound.pop", 2, MakePop);

  // This one receives only the asset table, whereas the level types below get the whole SceneTypes
  // and can register components too.
  RegisterBonusBrushArt(a);

  // Levels, their characters and tools (game/characters/level_types.h).
  RegisterGameLevelTypes(types);
}

}  // namespace dabble
