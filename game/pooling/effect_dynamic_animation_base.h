#pragma once
// EffectDynamicAnimationBase: the show and hide animation of an animated effect. The hide
// animation calls the finish action, when one is set, once it has ended.
#include <functional>

#include "engine/core/component.h"

namespace dabble {

class EffectDynamicAnimationBase : public Component {
 public:
  void SetFinishAction(std::function<void()> action) { finishAction = std::move(action); }

  virtual void PlayShow() = 0;
  virtual void PlayHide() = 0;

 protected:
  EffectDynamicAnimationBase() = default;

  std::function<void()> finishAction;
};

}  // namespace dabble
