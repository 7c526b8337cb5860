#pragma once
// EffectDynamicSimpleMoveAction: while started, moves its object along its own up axis by
// speed x frame time, late in every frame. Starting and stopping switch the component on and
// off.
#include "game/pooling/effect_dynamic_action.h"

namespace dabble {

class EffectDynamicSimpleMoveAction : public EffectDynamicAction {
 public:
  float speed = 1;  // units per second; not authored

  void Execute() override { SetEnabled(true); }
  void Stop() override { SetEnabled(false); }

 protected:
  void OnLateFrame() override;
};

}  // namespace dabble
