/*
 * Computes each easing curve directly from t, with no state between calls. Out curves mirror their
 * in curves, and in-out curves run a half-size in curve up to t = 0.5 and a half-size out curve
 * after it. Bounce and elastic share helpers for their shape; the other families are written out
 * in the switch.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace dabble {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float OutBounce(float t) {
  // Four parabolas with the same steepness, 7.5625 = 2.75 * 2.75, so each piece meets the next at
  // exactly 1. The second is centred on 1.5 / 2.75 with its low point at 0.75; at its edges it
  // adds 0.5 * 0.5 = 0.25 and is back at 1.
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic amplitude a (at least 1) and phase shift s for period p (fraction of the duration).
void ElasticShape(float amplitude, float p, float& a, float& s) {
  // Picks s so that a * sin(s * 2pi / p) is 1, which makes the wave meet the curve's resting end
  // exactly. Amplitude 2 with p = 0.3 gives s = 0.3 / 12 = 0.025. Amplitudes below 1 would put 1 /
  // a outside the range of asin, so they become 1, where s is a quarter period.
  if (amplitude < 1.0f) {
    a = 1.0f;
    s = p / 4.0f;
  } else {
    a = amplitude;
    s = p / kTwoPi * std::asin(1.0f / a);
  }
}

}  // namespace

float EaseValue(Ease ease, float t, const EaseParams& params) {
  switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u;
      // Shifts u to 0..1 for the second half: t = 0.75 gives u = 0.5 and a result of 0.875.
      u -= 1.0f;
      return -0.5f * (u * (u - 2.0f) - 1.0f);
    }

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u;
      // Here u runs from -1 to 0, so the halves meet at 0.5: at t = 0.5, 0.5 * (-1 + 2).
      u -= 2.0f;
      return 0.5f * (u * u * u + 2.0f);
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      // An even power loses the sign of u, hence the negation that the cubic and quintic forms do
      // without.
      return -(u * u * u * u - 1.0f);
    }
    case Ease::InOutQuart: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u * u;
      u -= 2.0f;
      return -0.5f * (u * u * u * u - 2.0f);
    }

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u * u * u;
      u -= 2.0f;
      return 0.5f * (u * u * u * u * u + 2.0f);
    }

    // The exponential never reaches 0: at t = 0 it would give 2^-10, about 0.001, so the end is
    // returned exactly.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * std::exp2(10.0f * (u - 1.0f));
      return 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
    }

    // Needs t within 0..1; beyond 1 the root's argument is negative and the result is NaN.
    case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      float u = t * 2.0f;
      if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
      u -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }

    case Ease::InBack: {
      const float s = params.overshoot;
      // Negative while t is below s / (s + 1), about 0.63 at the default overshoot; t = 0.5 gives
      // about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      const float s = params.overshoot;
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would halve the swing too; with the default
      // overshoot the larger s brings it back to about 0.1.
      const float s = params.overshoot * 1.525f;
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      u -= 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }

    case Ease::InElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      // Zero or negative periods take the default, which also keeps p from dividing by zero below.
      const float p = params.period > 0.0f ? params.period : 0.3f;
      float a, s;
      ElasticShape(params.amplitude, p, a, s);
      const float u = t - 1.0f;
      return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float p = params.period > 0.0f ? params.period : 0.3f;
      float a, s;
      ElasticShape(params.amplitude, p, a, s);
      return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float p = params.period > 0.0f ? params.period : 0.3f;
      float a, s;
      ElasticShape(params.amplitude, p, a, s);
      // u runs from -1 to 1, and both branches approach 0.5 at u = 0 because a * sin(-s * 2pi / p)
      // is -1.
      const float u = t * 2.0f - 1.0f;
      if (u < 0.0f) return -0.5f * (a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
      return a * std::exp2(-10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
    }

    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
      return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value that is no enumerator, which then eases linearly.
  return t;
}

}  // namespace dabble
