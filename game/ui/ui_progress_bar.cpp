/*
 * Drives the bar from a single number: OnLateFrame compares targetProgress with the image's fill
 * amount and writes the next value through SetPercent, so the image itself holds the shown value
 * and no second copy can drift from it. SetProgressDirect moves target and image together, as
 * otherwise the next late frame would start sliding back. The bubble pop is a separate tween on
 * the object's scale and does not touch the progress.
 */
#include "game/ui/ui_progress_bar.h"

#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/validation_report.h"
#include "engine/math/gradient.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/base/field_ranges.h"

namespace dabble {

void UIProgressBar::Reflect(Reflector& r) {
  r.Field("progress", progress, FieldFlags::Required);
  r.Field("speed", speed, kSpeedRange);
  r.Field("useGradient", useGradient);
  r.Field("gradient", gradient);
  r.Field("ease", ease);
  r.Field("animDur", animDur);
  r.Field("onBubbleEnd", onBubbleEnd);
}

void UIProgressBar::Validate(ValidationReport& report) const {
  if (useGradient && !gradient) report.Error(*this, "gradient", "is not set but useGradient is");
}

float UIProgressBar::Percent() const {
  const Image* image = progress.Get();
  DABBLE_ASSERT(image, "UIProgressBar needs its progress image");
  return image ? image->FillAmount() : 0.0f;
}

void UIProgressBar::SetPercent(float value) {
  Image* image = progress.Get();
  DABBLE_ASSERT(image, "UIProgressBar needs its progress image");
  if (!image) return;
  image->SetFillAmount(value);  // clamps
  // Evaluated from the fill amount read back, so the colour matches the clamped value.
  if (useGradient && gradient) image->SetColor(gradient->Evaluate(image->FillAmount()));
}

void UIProgressBar::SetProgressDirect(float percent) {
  targetProgress = percent;
  SetPercent(percent);
}

void UIProgressBar::PlayBubble() {
  // Ends the previous pop first, so that two tweens never write the same scale.
  tween.Kill();
  Transform& bubble = GetTransform();
  tween = GetScene()
              .Service<TweenManager>()
              .To([&bubble](float t) { bubble.SetLocalScale(Vec3(0.5f + 0.5f * t)); }, 0.0f, 1.0f,
                  animDur)
              .SetEase(ease, kBubbleEaseParameter)
              .SetTarget(*this)
              .OnComplete([this] { onBubbleEnd.Invoke(GetScene()); });
  // Raised as the pop starts; onBubbleEnd runs when it completes.
  OnBubble.Raise();
}

void UIProgressBar::OnLateFrame() {
  const float current = Percent();
  const float step = speed * GetScene().GetTime().deltaTime;
  const float left = targetProgress - current;
  // Landing exactly avoids overshoot. With a step of 0.08, 0.90 goes to 0.98 and then to 1.
  if (std::abs(left) <= step) {
    SetPercent(targetProgress);
  } else {
    SetPercent(left >= 0 ? current + step : current - step);
  }
}

}  // namespace dabble
