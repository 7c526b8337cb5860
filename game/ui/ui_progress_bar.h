#pragma once
// UIProgressBar: a filled image whose fill amount (the shown value, 0..1) moves toward a target
// at a constant speed, late in every frame while enabled, optionally coloured by a gradient of
// the shown value. Every frame writes the shown value through the virtual SetPercent, even when
// it did not move, so a subclass's label stays current. PlayBubble pops this object's own scale
// from 0.5 to 1 (ease parameter 0.25, unclamped, so elastic and back eases swing past 1) and
// raises OnBubble.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/authored_event.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace dabble {

class Gradient;
class Image;

class UIProgressBar : public Component {
 public:
  static constexpr float kBubbleEaseParameter = 0.25f;  // back overshoot, elastic amplitude

  // Settings.
  Ref<Image> progress;
  float speed = 4;  // fill units per second
  bool useGradient = false;
  std::shared_ptr<Gradient> gradient;
  Ease ease = Ease::OutElastic;  // of the bubble pop
  float animDur = 0.75f;         // seconds of the bubble pop
  AuthoredEvent onBubbleEnd;     // calls run when the bubble's pop tween completes

  // The value the bar moves toward; the win panel sets it directly.
  float targetProgress = 0;

  Event<> OnBubble;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  Image* ProgressImage() const { return progress.Get(); }
  float Speed() const { return speed; }

  // The shown value: the image's fill amount.
  virtual float Percent() const;
  // Shows `value` clamped to 0..1 (not a number counts as 0), coloured by the gradient if used.
  virtual void SetPercent(float value);

  // The bar moves there from where it is.
  void SetProgress(float percent) { targetProgress = percent; }
  // The bar shows it at once.
  void SetProgressDirect(float percent);
  void PlayBubble();

 protected:
  void OnLateFrame() override;

 private:
  TweenHandle tween;
};

}  // namespace dabble
