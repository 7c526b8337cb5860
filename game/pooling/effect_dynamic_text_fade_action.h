#pragma once
// EffectDynamicTextFadeAction: fades a label in the scene along fadeCurve (opacity over the
// seconds since the start), late in every frame. Starting switches the component on and sets
// the opacity to the curve at 0; stopping sets the opacity back to 1 and leaves it on.
#include <memory>

#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "engine/ui/world_label.h"
#include "game/pooling/effect_dynamic_action.h"

namespace dabble {

class EffectDynamicTextFadeAction : public EffectDynamicAction {
 public:
  // Settings.
  Ref<WorldLabel> text;
  std::shared_ptr<const Curve> fadeCurve;

  void Reflect(Reflector& r) override;

  void Execute() override;
  void Stop() override;
  float StartTime() const { return startTime; }

 protected:
  void OnLateFrame() override;

 private:
  float startTime = 0;
};

}  // namespace dabble
