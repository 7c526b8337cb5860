// The engine's asset types: how each is made from its definition.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/engine_asset_fields.h"
#include "engine/scene/png_file.h"
#include "engine/scene/scene_types.h"
#include "engine/ui/font_atlas.h"

namespace dabble {

void ReflectFields(BoneCurves& b, Reflector& r) {
  r.Field("bone", b.bone);
  r.Field("position", b.position);
  r.Field("rotation", b.rotation);
  r.Field("scale", b.scale);
}
void ReflectFields(AnimationClip& c, Reflector& r) {
  r.Field("name", c.name);
  r.Field("length", c.length);
  r.Field("loop", c.loop);
  r.Field("bones", c.bones);
  r.Field("events", c.events);
}
void ReflectFields(ClipEvent& e, Reflector& r) {
  r.Field("time", e.time);
  r.Field("name", e.name);
}
void ReflectFields(AnimatorState& s, Reflector& r) {
  r.Field("name", s.name);
  r.Field("clip", s.clip);
  r.Field("speed", s.speed);
}
void ReflectFields(AnimatorLayer& l, Reflector& r) {
  r.Field("name", l.name);
  r.Field("weight", l.weight);
  r.Field("states", l.states);
  r.Field("defaultState", l.defaultState);
}
void ReflectFields(AnimatorController& c, Reflector& r) { r.Field("layers", c.layers); }
void ReflectFields(CurveKey& k, Reflector& r) {
  r.Field("time", k.time);
  r.Field("value", k.value);
  r.Field("inTangent", k.inTangent);
  r.Field("outTangent", k.outTangent);
}
void ReflectFields(GradientColorKey& k, Reflector& r) {
  r.Field("color", k.color);
  r.Field("time", k.time);
}
void ReflectFields(GradientAlphaKey& k, Reflector& r) {
  r.Field("alpha", k.alpha);
  r.Field("time", k.time);
}
void ReflectFields(RectInt& rect, Reflector& r) {
  r.Field("x", rect.x);
  r.Field("y", rect.y);
  r.Field("width", rect.width);
  r.Field("height", rect.height);
}
void ReflectFields(SpriteSheet& s, Reflector& r) { r.Field("sprites", s.sprites); }

namespace {

std::shared_ptr<Texture2D> ReadTexture(AssetParams& p) {
  std::string file;
  if (!p.Get("file", file)) {
    p.Fail("a Texture2D needs a \"file\" (a PNG) or a \"generator\"");
    return nullptr;
  }
  std::vector<Rgba32> pixels;
  int w = 0, h = 0;
  std::string why;
  if (!ReadPngFile(p.ContentPath(file), pixels, w, h, why)) {
    p.Fail("cannot read the image \"" + file + "\": " + why, "file");
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(w, h, p.Value("mipChain", false));
  std::copy(pixels.begin(), pixels.end(), texture->MutablePixels().begin());
  texture->MarkAllDirty();
  texture->name = p.Value("name", file);
  p.Get("filter", texture->filter);
  p.Get("wrap", texture->wrap);
  return texture;
}

std::shared_ptr<Material> ReadMaterial(AssetParams& p) {
  auto material =
      std::make_shared<Material>(p.Value("shader", Shader::Lit), p.Value("name", std::string()));
  p.Get("blend", material->blend);
  p.Get("doubleSided", material->doubleSided);
  p.Get("sortingOrder", material->sortingOrder);
  std::vector<PropertyValue<std::shared_ptr<Texture2D>>> textures;
  std::vector<PropertyValue<float>> floats;
  std::vector<PropertyValue<RgbaF>> colors;
  p.GetProperties("textures", textures);
  p.GetProperties("floats", floats);
  p.GetProperties("colors", colors);
  for (auto& t : textures) material->SetTexture(t.name, std::move(t.value));
  for (const auto& f : floats) material->SetFloat(f.name, f.value);
  for (const auto& c : colors) material->SetColor(c.name, c.value);
  return material;
}

std::shared_ptr<Sprite> ReadSprite(AssetParams& p) {
  auto sprite = std::make_shared<Sprite>();
  p.Get("texture", sprite->texture);
  if (!sprite->texture) {
    p.Fail("a Sprite needs a \"texture\"");
    return nullptr;
  }
  sprite->rect = sprite->texture->Bounds();
  p.Get("name", sprite->name);
  p.Get("rect", sprite->rect);
  p.Get("pivot", sprite->pivot);
  p.Get("pixelsPerUnit", sprite->pixelsPerUnit);
  return sprite;
}

std::shared_ptr<AudioClip> ReadAudioClip(AssetParams& p) {
  std::string file;
  if (!p.Get("file", file)) {
    p.Fail("an AudioClip needs a \"file\" (WAV, Ogg, FLAC) or a \"generator\"");
    return nullptr;
  }
  std::string error;
  auto clip = AudioClip::Load(p.ContentPath(file).string(), &error);
  if (!clip) p.Fail("cannot read the sound \"" + file + "\": " + error, "file");
  return clip;
}

// A font file inside the folder, or an absolute path (a system font).
std::shared_ptr<FontAtlas> ReadFont(AssetParams& p) {
  std::string file;
  if (!p.Get("file", file)) {
    p.Fail("a Font needs a \"file\" (TrueType or OpenType)");
    return nullptr;
  }
  const int pixelSize = p.Value("pixelSize", 48);
  const int atlasSize = p.Value("atlasSize", 1024);
  if (pixelSize < 4 || pixelSize > 512 || atlasSize < 64 || atlasSize > 8192) {
    p.Fail("\"pixelSize\" must be 4..512 and \"atlasSize\" 64..8192");
    return nullptr;
  }
  std::string error;
  auto font = FontAtlas::Load(p.ContentPath(file).string(), pixelSize, atlasSize, &error);
  if (!font) p.Fail("cannot read the font \"" + file + "\": " + error, "file");
  return font;
}

std::shared_ptr<Curve> ReadCurve(AssetParams& p) {
  std::vector<CurveKey> keys;
  p.Get("keys", keys);
  return std::make_shared<Curve>(std::move(keys));
}

std::shared_ptr<Gradient> ReadGradient(AssetParams& p) {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  p.Get("colorKeys", colorKeys);
  p.Get("alphaKeys", alphaKeys);
  return std::make_shared<Gradient>(std::move(colorKeys), std::move(alphaKeys));
}

}  // namespace

void RegisterEngineAssetTypes(AssetTypes& a) {
  a.AddType<Texture2D>("Texture2D", ReadTexture);
  a.AddType<Material>("Material", ReadMaterial);
  a.AddType<Sprite>("Sprite", ReadSprite);
  a.AddReflectedType<SpriteSheet>("SpriteSheet");
  a.AddType<AudioClip>("AudioClip", ReadAudioClip);
  a.AddReflectedType<AnimationClip>("AnimationClip");
  a.AddReflectedType<AnimatorController>("AnimatorController");
  a.AddType<FontAtlas>("Font", ReadFont);
  a.AddType<Curve>("Curve", ReadCurve);
  a.AddType<Gradient>("Gradient", ReadGradient);
  a.AddType<Mesh>("Mesh", nullptr);
  a.AddGenerator<AudioClip>("tone", [](AssetParams& p) {
    return AudioClip::Tone(p.Value("frequency", 440.0f), p.Value("seconds", 0.2f),
                           p.Value("amplitude", 0.5f), p.Value("sampleRate", 44100));
  });
}

}  // namespace dabble
