#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/move.h"
#include "engine/math/rotation.h"

namespace dabble {
namespace {

// At most this many rounds of a looping clip in one evaluation (a very short clip, a long
// frame): the rest are not worth a call each.
constexpr int kMaxRounds = 16;

// Index i of the key pair (i, i + 1) around `time` and the fraction between them; assumes
// time lies strictly inside the keys' span.
template <class T>
std::pair<size_t, float> Bracket(const std::vector<Keyframe<T>>& keys, float time) {
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe<T>& k) { return t < k.time; });
  // The key before the first one later than `time`. Keys at 0, 1 and 3 with time 2 give i = 1 and
  // fraction 0.5.
  const size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0.0f ? (time - keys[i].time) / span : 1.0f};
}

}  // namespace

float AnimationClip::ClipTime(double stateTime) const {
  // Also keeps fmod from dividing by zero. With length 2, a state time of 5 gives 1 when looping
  // and 2 when not.
  if (length <= 0.0f) return 0.0f;
  if (loop)
    return static_cast<float>(std::fmod(std::max(0.0, stateTime), static_cast<double>(length)));
  return static_cast<float>(std::clamp(stateTime, 0.0, static_cast<double>(length)));
}

Vec3 AnimationClip::Sample(const std::vector<Keyframe<Vec3>>& keys, float time) {
  if (keys.empty()) return Vec3(0.0f);
  // These two end tests establish what Bracket assumes; a channel with a single key returns here
  // or on the next line.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const auto [i, u] = Bracket(keys, time);
  return LerpUnclamped(keys[i].value, keys[i + 1].value, u);
}

Quat AnimationClip::Sample(const std::vector<Keyframe<Quat>>& keys, float time) {
  if (keys.empty()) return IdentityRotation();
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const auto [i, u] = Bracket(keys, time);
  return SlerpUnclamped(keys[i].value, keys[i + 1].value, u);
}

void AnimationClip::EventsPassed(double from, double to, std::vector<const ClipEvent*>& out) const {
  if (events.empty() || to <= from) return;
  struct Passed {
    double at;
    const ClipEvent* event;
  };
  std::vector<Passed> passed;
  for (const ClipEvent& e : events) {
    if (!loop || length <= 0.0f) {
      if (from < e.time && e.time <= to) passed.push_back({e.time, &e});
      continue;
    }
    const double first = std::max(std::floor((from - e.time) / length) + 1.0, 0.0);
    for (int k = 0; k < kMaxRounds; ++k) {
      const double at = e.time + (first + k) * length;
      if (at > to) break;
      passed.push_back({at, &e});
    }
  }
  std::stable_sort(passed.begin(), passed.end(),
                   [](const Passed& a, const Passed& b) { return a.at < b.at; });
  for (const Passed& p : passed) out.push_back(p.event);
}

}  // namespace dabble
