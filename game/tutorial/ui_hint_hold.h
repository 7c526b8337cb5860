#pragma once
// UIHintHold: shows the player to press and hold by pulsing a target element's size, from its
// scale when the pulse starts to idleScale and back, without end. Showing again while a pulse
// runs stops that pulse where it is before starting the next, so two pulses never fight over
// the same scale; hiding stops the pulse where it is.
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "game/base/ui_element.h"

namespace dabble {

class RectTransform;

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
};

}  // namespace dabble
