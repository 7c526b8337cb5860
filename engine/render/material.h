#pragma once
// Material: a shader plus named texture, float and colour properties (an asset, held through
// std::shared_ptr). Texture, float and colour names are separate: "_MainTex" may name both a
// texture and a colour. A renderer's own instances are plain copies (see Renderer::Materials).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/shader.h"
#include "engine/render/texture_2d.h"

namespace dabble {

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

class Material {
 public:
  // Blend defaults to Alpha for Sprite, UI and Particle, Opaque otherwise.
  explicit Material(Shader shader = Shader::Lit, std::string name = {});

  std::string name;
  BlendMode blend;
  bool doubleSided = false;
  // Transparent items draw after opaque ones, by sortingOrder, then far to near.
  int sortingOrder = 0;

  Shader GetShader() const { return shader_; }
  void SetShader(Shader shader) { shader_ = shader; }

  // Setting a property adds it or replaces its value.
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
  void SetFloat(std::string_view property, float value);
  void SetColor(std::string_view property, RgbaF color);

  bool HasTexture(std::string_view property) const;
  bool HasFloat(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  // Empty pointer / `fallback` when the property is not set.
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  RgbaF GetColor(std::string_view property, RgbaF fallback = {1, 1, 1, 1}) const;

  // All properties, in the order they were first set.
  const std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>>& Textures() const {
    return textures_;
  }
  const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }
  const std::vector<std::pair<std::string, RgbaF>>& Colors() const { return colors_; }

 private:
  Shader shader_;
  std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>> textures_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, RgbaF>> colors_;
};

}  // namespace dabble
