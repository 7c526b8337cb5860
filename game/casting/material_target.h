#pragma once
// MaterialTarget: one colour property of one of a renderer's own material instances, which a
// ToolColor writes the brush colour into.
#include <memory>
#include <string>

#include "engine/core/reflect.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace dabble {

class Renderer;

struct MaterialTarget {
  // Settings.
  int materialId = 0;  // index into the renderer's own instances
  std::string colorPropertyName = "_MainTex";

  // Resolved by Define; empty before, or when materialId names no instance.
  std::shared_ptr<Material> material;

  void Reflect(Reflector& r);

  // material := the renderer's own instance materialId (empty when out of range).
  void Define(Renderer& renderer);
  // Writes `color` into colorPropertyName; nothing before a successful Define.
  void SetColor(RgbaF color);
};

}  // namespace dabble
