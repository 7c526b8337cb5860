#pragma once
// UIWinCelebration: when the win panel's bar has filled (its bubble pops) on a level presented
// as won, a burst of confetti from the pool bursts over the character's head and the character
// hops. A grumpy level gets neither.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace dabble {

class EffectDynamic;
class Transform;
class UIProgressBar;

class UIWinCelebration final : public Component {
 public:
  // Settings.
  Ref<UIProgressBar> bar;
  Ref<EffectDynamic> effect;  // the burst's template, handed out by the pool
  float hopHeight = 0.07f;    // a share of the character's height
  float hopDuration = 0.45f;  // seconds, up and down

  void Reflect(Reflector& r) override;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void Celebrate();
  void Hop(Transform& body, float height);

  TweenHandle hop_;
  Ref<Transform> hopping_;
  float restY_ = 0.0f;
};

}  // namespace dabble
