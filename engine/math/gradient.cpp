/*
 * Samples a gradient by handling colour and alpha as two separate key tracks. The constructor
 * sorts both lists, since the segment search is binary and needs ascending times. Evaluate then
 * locates the time in each track and either copies a key or blends it with its successor.
 */
#include "engine/math/gradient.h"

#include <algorithm>

namespace dabble {
namespace {

// Index i of the segment [keys[i], keys[i + 1]] holding t and the blend fraction; -1 before the
// first key (or NaN), or a single key, gives (0, 0); at or after the last key (last, 0).
template <class Key>
void Locate(const std::vector<Key>& keys, float t, size_t& index, float& fraction) {
  fraction = 0.0f;
  index = 0;
  if (keys.size() < 2 || !(t > keys.front().time)) return;
  if (t >= keys.back().time) {
    index = keys.size() - 1;
    return;
  }
  // The guards above leave t strictly between the first and last times, so the search returns
  // neither end. With keys at 0, 0.5 and 1, t = 0.75 finds key 2, giving index 1 and fraction 0.5.
  // Keys sharing a time are skipped together, so the divisor below stays above zero.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float v, const Key& k) { return v < k.time; });
  index = static_cast<size_t>(next - keys.begin()) - 1;
  const Key& k0 = keys[index];
  const Key& k1 = keys[index + 1];
  fraction = (t - k0.time) / (k1.time - k0.time);
}

float Blend(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

Gradient::Gradient()
    : colorKeys_{{{1, 1, 1, 1}, 0.0f}, {{1, 1, 1, 1}, 1.0f}},
      alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

RgbaF Gradient::Evaluate(float t) const {
  RgbaF out{1.0f, 1.0f, 1.0f, 1.0f};
  size_t i = 0;
  float f = 0.0f;
  if (!colorKeys_.empty()) {
    Locate(colorKeys_, t, i, f);
    const RgbaF& c0 = colorKeys_[i].color;
    // A zero fraction must not read key i + 1: at or after the last key, that index is past the
    // end.
    if (f == 0.0f) {
      out.r = c0.r;
      out.g = c0.g;
      out.b = c0.b;
    } else {
      const RgbaF& c1 = colorKeys_[i + 1].color;
      out.r = Blend(c0.r, c1.r, f);
      out.g = Blend(c0.g, c1.g, f);
      out.b = Blend(c0.b, c1.b, f);
    }
  }
  if (!alphaKeys_.empty()) {
    Locate(alphaKeys_, t, i, f);
    out.a =
        f == 0.0f ? alphaKeys_[i].alpha : Blend(alphaKeys_[i].alpha, alphaKeys_[i + 1].alpha, f);
  }
  return out;
}

}  // namespace dabble
