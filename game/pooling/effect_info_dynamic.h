#pragma once
// EffectInfoDynamic: a dynamic effect that carries a text label in the scene.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/world_label.h"
#include "game/pooling/effect_dynamic.h"

namespace dabble {

class EffectInfoDynamic : public EffectDynamic {
 public:
  // Settings.
  Ref<WorldLabel> info;

  void Reflect(Reflector& r) override;

  void SetText(std::string text);
};

}  // namespace dabble
