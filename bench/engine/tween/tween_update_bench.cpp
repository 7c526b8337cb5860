// The tween manager's update with 10,000 running tweens, against a plain loop that evaluates the
// same eases and calls the same setters. Compare the two times of one run.
#include <cmath>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/tween/tween_manager.h"

namespace dabble {
namespace {

constexpr int kCount = 10000;
constexpr double kDt = 1.0 / 60.0;
// Counts the eases on the assumption that InOutBounce is the last enumerator and the values run
// from 0 without gaps.
constexpr int kEases = static_cast<int>(Ease::InOutBounce) + 1;

struct Plain {
  Ease ease;
  float from, to;
  double duration, elapsed;
  std::function<void(float)> setter;
};

// The setter keeps a reference to out, so the vector must outlive every call and keep at least i +
// 1 elements.
std::function<void(float)> SetterFor(std::vector<float>& out, int i) {
  return [&out, i](float v) { out[i] = v; };
}

float FromOf(int i) { return static_cast<float>(i % 7); }
// The added half keeps the end value from ever equalling FromOf's whole number. For i = 20 the
// tween runs from 6 to 9.5 over 0.5 + 7 * 0.25 = 2.25 seconds.
float ToOf(int i) { return static_cast<float>(i % 11) + 0.5f; }
double DurationOf(int i) { return 0.5 + (i % 13) * 0.25; }
Ease EaseOf(int i) { return static_cast<Ease>(i % kEases); }

void BM_TweenManagerUpdate(benchmark::State& state) {
  const bool withTargets = state.range(0) != 0;
  Scene scene;
  std::vector<SceneObject*> objects;
  if (withTargets)
    for (int i = 0; i < 64; ++i) objects.push_back(&scene.CreateObject("o"));
  TweenManager tweens;
  std::vector<float> values(kCount);
  for (int i = 0; i < kCount; ++i) {
    TweenHandle h =
        tweens.To(SetterFor(values, i), FromOf(i), ToOf(i), static_cast<float>(DurationOf(i)))
            .SetEase(EaseOf(i))
            .SetLoops(-1);
    // The 10,000 tweens share 64 objects, so each object is the target of 156 or 157 tweens.
    if (withTargets) h.SetTarget(*objects[i % objects.size()]);
  }
  for (auto _ : state) {
    tweens.Update(kDt, kDt);
    benchmark::DoNotOptimize(values.data());
  }
  // The tweens loop endlessly, so a lower count would mean the updates did less work than the item
  // rate claims.
  if (tweens.ActiveCount() != kCount) state.SkipWithError("tweens ended");
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenManagerUpdate)->Arg(0)->Arg(1)->ArgNames({"targets"});

// The same eases and setters, without the manager: the floor of what an update can cost.
void BM_PlainEaseLoop(benchmark::State& state) {
  std::vector<float> values(kCount);
  std::vector<Plain> plain;
  plain.reserve(kCount);
  for (int i = 0; i < kCount; ++i)
    plain.push_back({EaseOf(i), FromOf(i), ToOf(i), DurationOf(i), 0.0, SetterFor(values, i)});
  const EaseParams params;
  for (auto _ : state) {
    for (Plain& p : plain) {
      p.elapsed += kDt;
      // elapsed is never reset; the remainder restarts the ease instead. With a duration of 0.5,
      // the 31st step reaches about 0.517, which wraps to 0.017, or 0.033 of the way.
      const double pos = std::fmod(p.elapsed, p.duration);
      const float e = EaseValue(p.ease, static_cast<float>(pos / p.duration), params);
      p.setter(p.from + (p.to - p.from) * e);
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainEaseLoop);

}  // namespace
}  // namespace dabble
