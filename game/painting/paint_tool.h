#pragma once
// PaintTool: a brush offered by a selector step, a data asset shared through std::shared_ptr:
// the paint colour (alpha included) and an optional pattern multiplied into the paint, the
// canvas's size.
#include <memory>

#include "engine/core/reflect.h"
#include "engine/math/color.h"
#include "engine/render/texture_2d.h"

namespace dabble {

class PaintTool {
 public:
  // Settings.
  Rgba32 color{0, 0, 0, 0};
  std::shared_ptr<Texture2D> pattern;  // may be empty: no pattern

  void Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("pattern", pattern);
  }

  Rgba32 Color() const { return color; }
  const std::shared_ptr<Texture2D>& Pattern() const { return pattern; }
};

}  // namespace dabble
