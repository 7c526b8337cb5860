#pragma once
// EffectDynamicLookAtCameraAction: turns its object once, when started, to face the view (the
// real camera of CameraBrain::Default()): its forward points from the camera to the object,
// with the camera's up, so a label or sprite facing -Z shows its face to the camera.
#include "game/pooling/effect_dynamic_action.h"

namespace dabble {

class EffectDynamicLookAtCameraAction : public EffectDynamicAction {
 public:
  void Execute() override;
  void Stop() override {}
};

}  // namespace dabble
