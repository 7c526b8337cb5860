#pragma once
// ToolColor: makes a tool show the chosen brush colour by writing it into listed colour
// properties of the tool model's own material instances, so other objects sharing the authored
// material keep their colour.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "game/casting/material_target.h"

namespace dabble {

class ToolColor : public Component {
 public:
  // Settings.
  Ref<Renderer> targetRenderer;
  std::vector<MaterialTarget> targets;  // written in this order

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  void SetColor(RgbaF color);

 protected:
  // Resolves every target on targetRenderer's own instances.
  void OnCreate() override;
};

}  // namespace dabble
