/*
 * Evaluates smooth curves through a few given points, either by key time or by distance walked.
 * The keyed curve is solved afresh at each call, while the path is sampled once when it is made,
 * with running lengths that each lookup then searches.
 */
#include "tools/character_export/builders/smooth_curve.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace dabble {
namespace {

Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

Vec3 KeyedCurve::At(float time) const {
  if (keys.empty()) return Vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the segment with a.time <= time < b.time. The two early returns above rule out both
  // ends, so the span divided by below is positive.
  size_t i = 0;
  while (i + 2 < keys.size() && keys[i + 1].time <= time) ++i;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  const float span = b.time - a.time;
  // The slope at a key is taken across its two neighbours; an end key uses itself in place of the
  // missing one.
  auto slope = [&](size_t k) {
    const Key& lo = keys[k == 0 ? 0 : k - 1];
    const Key& hi = keys[std::min(k + 1, keys.size() - 1)];
    const float dt = hi.time - lo.time;
    return dt > 0.0f ? (hi.value - lo.value) / dt : Vec3(0.0f);
  };
  const float t = (time - a.time) / span;
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * span * slope(i) +
         (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * span * slope(i + 1);
}

// Needs at least two distinct points. With four points and 2048 samples, sample 1024 has f = 1.5,
// so it lies halfway between points 1 and 2.
SmoothPath::SmoothPath(const std::vector<Vec3>& points, int samples)
    : samples_(static_cast<size_t>(samples) + 1), length_(static_cast<size_t>(samples) + 1, 0.0f) {
  const int last = static_cast<int>(points.size()) - 1;
  auto key = [&](int k) { return points[static_cast<size_t>(std::clamp(k, 0, last))]; };
  for (size_t i = 0; i < samples_.size(); ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(samples) * static_cast<float>(last);
    // Capped so that the last sample ends the last segment at t = 1 instead of starting one past
    // it.
    const int k = std::min(static_cast<int>(f), last - 1);
    samples_[i] = CatmullRom(key(k - 1), key(k), key(k + 1), key(k + 2), f - static_cast<float>(k));
    if (i > 0) length_[i] = length_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
  }
  total_ = length_.back();
}

void SmoothPath::At(float s, Vec3& point, Vec3& tangent) const {
  const float target = total_ * std::clamp(s, 0.0f, 1.0f);
  size_t k = 0, hi = samples_.size() - 1;
  while (k + 1 < hi) {  // the last sample k with length_[k] <= target
    const size_t mid = (k + hi) / 2;
    (length_[mid] <= target ? k : hi) = mid;
  }
  const size_t k1 = k + 1;
  const float span = length_[k1] - length_[k];
  const float t = span > 0.0f ? (target - length_[k]) / span : 0.0f;
  point = samples_[k] + (samples_[k1] - samples_[k]) * t;
  tangent = glm::normalize(samples_[k1] - samples_[k]);
}

}  // namespace dabble
