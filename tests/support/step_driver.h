#pragma once
// Executes `step` in every frame's update phase, as the step machine does with its current step,
// for scenes that run one step without a machine.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/steps/controller_base.h"

namespace dabble::test {

class StepDriver final : public Component {
 public:
  Ref<ControllerBase> step;

 protected:
  void OnFrame() override {
    if (ControllerBase* s = step.Get()) s->Execute();
  }
};

}  // namespace dabble::test
