#pragma once
// Easing curves: the standard families, each in, out and in-out. EaseValue maps the fraction
// t (0..1) of a tween's duration to the fraction of the way from start to end; back and
// elastic curves leave 0..1 on the way.
#include <cstdint>

namespace dabble {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease of a tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

struct EaseParams {
  float overshoot = kDefaultOvershoot;  // back: how far it swings past the ends
  float amplitude = 1.0f;               // elastic: peak size; below 1 counts as 1
  // elastic: the period as a fraction of the duration; 0 picks the default, 0.3.
  float period = 0.0f;
};

float EaseValue(Ease ease, float t, const EaseParams& params = {});

}  // namespace dabble
