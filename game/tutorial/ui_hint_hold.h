#pragma once
// UIHintHold: shows the player to press and hold by pulsing a target element's size, from its
// rest scale to idleScale and back, without end. The rest scale is the target's local scale when
// the hint first pulses it; every showing puts the target back there before its pulse, so a
// pulse cut short by a hide never narrows the next one. Showing again while a pulse runs stops
// that pulse where it is before starting the next, so two pulses never fight over the same
// scale; hiding stops the pulse where it is.
#include "engine/core/ref.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "game/base/ui_element.h"

namespace dabble {

class RectTransform;
class Transform;

class UIHintHold : public UIElement {
 public:
  // Settings.
  Ref<RectTransform> target;
  float idleScale = 1.2f;
  float idleDuration = 1;  // seconds of one swing
  Ease idleEase = Ease::InOutBack;

  void Reflect(Reflector& r) override;

  void Show(bool animate) override;
  void Hide(bool animate) override;
  void CreateAnimation();

 private:
  TweenHandle anim;
  Ref<Transform> rested_;  // the transform whose rest scale restScale_ holds
  Vec3 restScale_{1.0f};
};

}  // namespace dabble
