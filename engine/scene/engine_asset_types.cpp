// The engine's asset types: how each is made from its definition.
#include <stb_image.h>

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/content_file.h"
#include "engine/scene/engine_asset_fields.h"
#include "engine/scene/encoded_image.h"
#include "engine/scene/gltf_model.h"
#include "engine/scene/image_failure.h"
#include "engine/scene/late_files.h"
#include "engine/scene/scene_problems.h"
#include "engine/scene/scene_types.h"
#include "engine/ui/font_atlas.h"

namespace dabble {

// The three curves are lists of Keyframe, so their entries are described by the Keyframe template
// in engine_asset_fields.h.
void ReflectFields(BoneCurves& b, Reflector& r) {
  r.Field("bone", b.bone);
  r.Field("position", b.position);
  r.Field("rotation", b.rotation);
  r.Field("scale", b.scale);
}
// `length` is a setting of its own here, not worked out from the keys; the glTF import, by
// contrast, derives it from the last key time.
void ReflectFields(AnimationClip& c, Reflector& r) {
  r.Field("name", c.name);
  r.Field("length", c.length);
  r.Field("loop", c.loop);
  r.Field("bones", c.bones);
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

// Pictures are drawn on phones: larger than a phone's screen is a mistake, and a small PNG file
// can claim a size whose pixels fill the memory.
constexpr size_t kMaxImageFileBytes = size_t{32} << 20;
constexpr int kMaxImageSide = 4096;

// The pixels of a PNG file as a texture (row 0 at the bottom); null with `error` (which names
// the file) when it cannot be read.
std::shared_ptr<Texture2D> DecodeTexture(const std::filesystem::path& path, const std::string& file,
                                         bool mipChain, std::string& error) {
  // The byte limit comes before any decoding, and the reason names the same limit that was
  // applied.
  const ContentFileRead read = ReadContentFile(path, kMaxImageFileBytes);
  if (!read.Ok()) {
    error =
        "cannot read the image " + QuoteForMessage(file) + ": " + read.Reason(kMaxImageFileBytes);
    return nullptr;
  }
  const auto* bytes = reinterpret_cast<const stbi_uc*>(read.bytes.data());
  // The limit above keeps this at 32 MiB or less, so it fits an int.
  const int length = static_cast<int>(read.bytes.size());
  int w = 0, h = 0, channels = 0;
  TakeImageFailureReason();  // nothing an earlier image left is told for this one
  // The size from the header first: a small file can unpack to gigabytes.
  if (stbi_info_from_memory(bytes, length, &w, &h, &channels) &&
      (w > kMaxImageSide || h > kMaxImageSide)) {
    error = "the image " + QuoteForMessage(file) + " is " + std::to_string(w) + " x " +
            std::to_string(h) + " pixels; at most " + std::to_string(kMaxImageSide) + " on a side";
    return nullptr;
  }
  // A header that stbi_info could not read also comes through to here, and the failure is then
  // reported below. The 4 asks for RGBA whatever the file holds, to match Rgba32.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes, length, &w, &h, &channels, 4), stbi_image_free);
  if (!pixels) {
    // Some of the decoder's failures (broken compressed data) leave no reason.
    const char* reason = TakeImageFailureReason();
    error = "cannot read the image " + QuoteForMessage(file) + ": " +
            (reason ? reason : "its pixel data is damaged");
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(w, h, mipChain);
  // Row 0 of a texture is v = 0, the bottom; image files start at the top.
  auto out = texture->MutablePixels();
  const auto* in = reinterpret_cast<const Rgba32*>(pixels.get());
  // Copies whole rows in reverse order: with h = 4, texture row 0 takes image row 3 (from 3 * w up
  // to 4 * w) and texture row 3 takes image row 0.
  for (int y = 0; y < h; ++y) {
    std::copy(in + static_cast<size_t>(h - 1 - y) * w, in + static_cast<size_t>(h - y) * w,
              out.begin() + static_cast<size_t>(y) * w);
  }
  texture->MarkAllDirty();
  return texture;
}

// The listed size of a late image file, or null (with the problem reported) when the list has
// none.
const LateFiles::Size* LateImageSize(AssetParams& p, LateFiles& late,
                                     const std::filesystem::path& path, const std::string& file) {
  const LateFiles::Size* size = late.ListedSize(path);
  // A listed width of 0 or less counts as no size, since a texture must be made from it before the
  // file is here.
  if (!size || size->width <= 0) {
    p.Fail("the late image " + QuoteForMessage(file) + " has no size in the list of late files",
           "file");
    return nullptr;
  }
  return size;
}

// Makes a texture at once in both cases: decoded now when the file is here, or blank at its listed
// size when it is still on its way. The name, filter and wrap settings are then applied the same
// way to either.
std::shared_ptr<Texture2D> ReadTexture(AssetParams& p) {
  std::string file;
  if (!p.Get("file", file)) {
    p.Fail("a Texture2D needs a \"file\" (a PNG) or a \"generator\"");
    return nullptr;
  }
  const std::filesystem::path path = p.ContentPath(file);
  const bool mipChain = p.Value("mipChain", false);
  std::shared_ptr<Texture2D> texture;
  LateFiles* late = p.Late();
  if (late && late->Waiting(path)) {
    // Transparent at the listed size until the file is here; then its pixels, in place.
    const LateFiles::Size* size = LateImageSize(p, *late, path, file);
    if (!size) return nullptr;
    // Others may hold this pointer before the file arrives, so the callback writes into this very
    // object instead of making a new one.
    texture = std::make_shared<Texture2D>(size->width, size->height, mipChain);
    // The callback shares ownership of the texture, which lives at least as long as the callback
    // does. `late` is captured as a bare pointer and must still exist when the callback runs.
    late->Hold(texture.get(), path, [texture, path, file, late] {
      std::string error;
      // Only the base pixels are copied out of `arrived`, so it needs no mip chain; the held
      // texture was made with its own setting.
      const auto arrived = DecodeTexture(path, file, false, error);
      if (arrived &&
          (arrived->Width() != texture->Width() || arrived->Height() != texture->Height()))
        error = "the image " + QuoteForMessage(file) + " is not the size the list gives";
      // This also covers a failed decode: `arrived` is null then and `error` is set. A wrong size,
      // such as 512 x 512 where 256 x 256 was listed, must stop here too, because the copy below
      // writes as many pixels as arrived.
      if (!error.empty()) return late->Report(error);
      std::copy(arrived->Pixels().begin(), arrived->Pixels().end(),
                texture->MutablePixels().begin());
      // Needed after writing through MutablePixels, just as DecodeTexture does it for a texture
      // decoded at once.
      texture->MarkAllDirty();
    });
  } else {
    std::string error;
    texture = DecodeTexture(path, file, mipChain, error);
    if (!texture) {
      p.Fail(error, "file");
      return nullptr;
    }
  }
  // The fallback is the "file" text as written, folder and extension included, whereas ReadImage
  // falls back to the bare stem.
  texture->name = p.Value("name", file);
  p.Get("filter", texture->filter);
  p.Get("wrap", texture->wrap);
  return texture;
}

// A glTF model, checked whole; its images stay encoded until a level decodes them. A late file
// gives an empty model, filled in place when the file is here.
std::shared_ptr<GltfModel> ReadModel(AssetParams& p) {
  std::string file;
  if (!p.Get("file", file)) {
    p.Fail("a Model needs a \"file\" (.glb or .gltf)");
    return nullptr;
  }
  const std::filesystem::path path = p.ContentPath(file);
  if (LateFiles* late = p.Late(); late && late->Waiting(path)) {
    auto model = std::make_shared<GltfModel>();
    // Problems found later go to `late`, not to `p`, which belongs to the definition being read
    // now. When loading fails the model keeps its empty state and each problem is reported under
    // the file's name.
    late->Hold(model.get(), path, [model, path, file, late] {
      std::vector<std::string> problems;
      // Assigning through the pointer fills the object that was handed out earlier, so whoever
      // holds it sees the loaded model.
      if (auto arrived = GltfModel::Load(path, problems)) {
        *model = std::move(*arrived);
        return;
      }
      for (const std::string& problem : problems) late->Report(file + ": " + problem);
    });
    return model;
  }
  std::vector<std::string> problems;
  auto model = GltfModel::Load(path, problems);
  // Load may find several problems in one file; each becomes a failure of its own at the "file"
  // field, and the model returned is null then.
  for (const std::string& problem : problems) p.Fail(file + ": " + problem, "file");
  return model;
}

// An image kept encoded: only its header is read now (of a late file: nothing, its size is
// listed; the header is checked when the file is here).
std::shared_ptr<EncodedImage> ReadImage(AssetParams& p) {
  std::string file;
  if (!p.Get("file", file)) {
    p.Fail("an Image needs a \"file\" (a PNG)");
    return nullptr;
  }
  const std::filesystem::path path = p.ContentPath(file);
  std::shared_ptr<EncodedImage> image;
  if (LateFiles* late = p.Late(); late && late->Waiting(path)) {
    const LateFiles::Size* size = LateImageSize(p, *late, path, file);
    if (!size) return nullptr;
    // Filled from the list alone. `bytes` stays empty and `file` is set, so Decode reads the file
    // itself when the pixels are wanted.
    image = std::make_shared<EncodedImage>();
    image->name = path.stem().string();
    image->file = path;
    image->width = size->width;
    image->height = size->height;
    // This callback changes nothing in the image: it reads the header of the arrived file and
    // reports when it is bad or when its size differs from the listed one that others may have
    // relied on.
    late->Hold(image.get(), path, [image, path, file, late] {
      std::string error;
      const auto arrived = EncodedImage::FromFile(path, error);
      if (arrived && (arrived->width != image->width || arrived->height != image->height))
        error = "not the size the list gives";
      if (!error.empty()) late->Report(file + ": " + error);
    });
  } else {
    std::string error;
    image = EncodedImage::FromFile(path, error);
    if (!image) {
      p.Fail(file + ": " + error, "file");
      return nullptr;
    }
  }
  // The stem of the file is already in place as the name; it serves as the fallback when the
  // definition gives none.
  image->name = p.Value("name", image->name);
  return image;
}

// The shader and name go into the constructor, the plain settings straight into the members.
// Textures, floats and colours are collected in lists first, because the material takes them one
// by one through its setters.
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
  // The list is not used again, so each texture pointer is moved out of it. When a list names a
  // property twice, the setter is called twice, in list order.
  for (auto& t : textures) material->SetTexture(t.name, std::move(t.value));
  for (const auto& f : floats) material->SetFloat(f.name, f.value);
  for (const auto& c : colors) material->SetColor(c.name, c.value);
  return material;
}

std::shared_ptr<Sprite> ReadSprite(AssetParams& p) {
  auto sprite = std::make_shared<Sprite>();
  p.Get("texture", sprite->texture);
  // The texture is read before everything else, because the default rectangle below is taken from
  // it.
  if (!sprite->texture) {
    p.Fail("a Sprite needs a \"texture\"");
    return nullptr;
  }
  // The whole texture is the default. It must be set before "rect" is read, or it would overwrite
  // the rectangle the definition gives.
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
  // A failed load is reported and the null clip returned as it is, so the caller sees both the
  // message and the missing asset.
  if (!clip) p.Fail("cannot read the sound " + QuoteForMessage(file) + ": " + error, "file");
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
  // Both sizes are checked before the font file is opened. The defaults, 48 and 1024, lie inside
  // the ranges, so leaving both settings out passes.
  if (pixelSize < 4 || pixelSize > 512 || atlasSize < 64 || atlasSize > 8192) {
    p.Fail("\"pixelSize\" must be 4..512 and \"atlasSize\" 64..8192");
    return nullptr;
  }
  std::string error;
  auto font = FontAtlas::Load(p.ContentPath(file).string(), pixelSize, atlasSize, &error);
  if (!font) p.Fail("cannot read the font " + QuoteForMessage(file) + ": " + error, "file");
  return font;
}

// A definition without "keys" is no failure here: the curve is made from an empty list.
std::shared_ptr<Curve> ReadCurve(AssetParams& p) {
  std::vector<CurveKey> keys;
  p.Get("keys", keys);
  return std::make_shared<Curve>(std::move(keys));
}

// The two lists are independent: colours and alphas may have different numbers of keys at
// different times, and either list may be empty.
std::shared_ptr<Gradient> ReadGradient(AssetParams& p) {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  p.Get("colorKeys", colorKeys);
  p.Get("alphaKeys", alphaKeys);
  return std::make_shared<Gradient>(std::move(colorKeys), std::move(alphaKeys));
}

}  // namespace

// Ties the type names written in asset files to C++ types; the two may differ, as with "Font" for
// FontAtlas, "Model" for GltfModel and "Image" for EncodedImage. Types with checks or files to
// read bring a function from above, while the reflected ones are described by their ReflectFields
// overloads.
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
  // Registered without a read function, unlike the other types added through AddType here.
  a.AddType<Mesh>("Mesh", nullptr);
  a.AddType<GltfModel>("Model", ReadModel);
  a.AddType<EncodedImage>("Image", ReadImage);
  // Each value comes with a default and its allowed range. With no settings at all the tone has
  // frequency 440, amplitude 0.5 and 0.2 seconds at 44100 samples per second, about 8820 samples.
  a.AddGenerator<AudioClip>("tone", [](AssetParams& p) {
    return AudioClip::Tone(p.Value("frequency", 440.0f, {1, 20000}),
                           p.Value("seconds", 0.2f, {0, 60}), p.Value("amplitude", 0.5f, {0, 1}),
                           p.Value("sampleRate", 44100, {8000, 192000}));
  });
}

}  // namespace dabble
