/*
 * Keeps a material's properties in three lists of name and value pairs, one list per value type.
 * Setters and getters share one linear search, which compares whole names. A setter overwrites the
 * entry it finds or appends a new one, so a name occurs at most once per list and keeps its place
 * when its value changes.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace dabble {
namespace {

template <class V>
auto Find(V& list, std::string_view property) {
  return std::find_if(list.begin(), list.end(),
                      [&](const auto& entry) { return entry.first == property; });
}

template <class V, class T>
void Set(V& list, std::string_view property, T value) {
  auto it = Find(list, property);
  if (it != list.end()) {
    it->second = std::move(value);
  } else {
    // The list needs its own copy of the name, as the view's characters may not outlive the call.
    list.emplace_back(std::string(property), std::move(value));
  }
}

BlendMode DefaultBlend(Shader shader) {
  switch (shader) {
    case Shader::Sprite:
    case Shader::UI:
    case Shader::Particle: return BlendMode::Alpha;
    default: return BlendMode::Opaque;
  }
}

}  // namespace

// blend is declared before shader_ and so initialised first, which is why its default comes from
// the parameter. A later SetShader leaves blend alone.
Material::Material(Shader shader, std::string materialName)
    : name(std::move(materialName)), blend(DefaultBlend(shader)), shader_(shader) {}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
  Set(textures_, property, std::move(texture));
}
void Material::SetFloat(std::string_view property, float value) { Set(floats_, property, value); }
void Material::SetColor(std::string_view property, RgbaF color) { Set(colors_, property, color); }

bool Material::HasTexture(std::string_view property) const {
  return Find(textures_, property) != textures_.end();
}
bool Material::HasFloat(std::string_view property) const {
  return Find(floats_, property) != floats_.end();
}
bool Material::HasColor(std::string_view property) const {
  return Find(colors_, property) != colors_.end();
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  auto it = Find(textures_, property);
  // A name set to a null pointer also gives an empty result; HasTexture still returns true for it.
  return it != textures_.end() ? it->second : nullptr;
}
float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = Find(floats_, property);
  return it != floats_.end() ? it->second : fallback;
}
RgbaF Material::GetColor(std::string_view property, RgbaF fallback) const {
  auto it = Find(colors_, property);
  return it != colors_.end() ? it->second : fallback;
}

}  // namespace dabble
