#pragma once
// A colour gradient: colour keys (rgb) and alpha keys, each blended linearly between
// neighbouring keys by time and held at the end keys outside them. Gradients are shared assets.
#include <vector>

#include "engine/math/color.h"

namespace dabble {

struct GradientColorKey {
  RgbaF color;  // its alpha is not used
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

class Gradient {
 public:
  // Opaque white at both ends.
  Gradient();
  // Keys are sorted by time (stable). An empty key list gives 1 for its channels.
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  // Between keys k0, k1: f = (t - k0.time) / (k1.time - k0.time), channel = c0 + (c1 - c0) * f.
  RgbaF Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace dabble
