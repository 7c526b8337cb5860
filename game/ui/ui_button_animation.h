#pragma once
// UIButtonAnimation: scales a target with its button. While the button is interactable the
// target pulses between 1 and idleScale (back and forth without end); when it stops being
// interactable the pulse freezes where it is. Each click replaces the pulse with a bounce from
// clickScale to 1 (ease parameter 0.25, unclamped, so elastic and back eases swing past 1),
// after which the pulse starts again unless playOnce is set: then only the first frame starts
// a pulse.
#include "engine/core/component.h"
#include "engine/core/authored_event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace dabble {

class UIButton;

class UIButtonAnimation : public Component {
 public:
  static constexpr float kClickEaseParameter = 0.25f;  // back overshoot, elastic amplitude

  // Settings.
  Ref<UIButton> button;
  Ref<Transform> target;
  AuthoredEvent onClickEnd;  // calls run when a click's scale tween completes
  float idleScale = 1.2f;
  float idleDuration = 1.0f;  // half a period, seconds
  Ease idleEase = Ease::InOutBack;
  bool playOnce = false;
  float clickScale = 0.5f;
  float clickDuration = 0.75f;
  Ease clickEase = Ease::OutElastic;

  void Reflect(Reflector& r) override;

  // The running pulse or bounce.
  const TweenHandle& Tween() const { return tween; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void InteractableChanged(bool interactable);
  void Clicked();
  void PlayIdle(bool play);
  bool ButtonInteractable() const;

  TweenHandle tween;
};

}  // namespace dabble
