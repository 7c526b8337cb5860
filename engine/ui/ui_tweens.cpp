/*
 * Builds tweens for UI values out of a getter and a setter. Each public function supplies that
 * pair to one shared helper, which wraps them in callbacks, starts the tween and registers the
 * component as its target.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace dabble {

namespace {

// A tween of one value of `target` read and written through member functions.
template <class T, class V, class Get, class Set>
TweenHandle TweenOf(TweenManager& tweens, T& target, V to, float duration, Get get, Set set) {
  // The callbacks capture this Ref and test it on each call: when it is null, the getter returns
  // V{} and the setter does nothing.
  const Ref<T> ref(target);
  return tweens
      .To(std::function<V()>([ref, get]() { return ref ? get(*ref.Get()) : V{}; }),
          std::function<void(V)>([ref, set](V v) {
            if (T* t = ref.Get()) set(*t, v);
          }),
          to, duration)
      .SetTarget(target);
}

}  // namespace

TweenHandle TweenAlpha(TweenManager& tweens, CanvasGroup& group, float to, float duration) {
  return TweenOf(
      tweens, group, to, duration, [](CanvasGroup& g) { return g.alpha; },
      [](CanvasGroup& g, float v) { g.alpha = v; });
}

TweenHandle TweenColor(TweenManager& tweens, Graphic& graphic, RgbaF to, float duration) {
  return TweenOf(
      tweens, graphic, to, duration, [](Graphic& g) { return g.color; },
      [](Graphic& g, RgbaF v) { g.color = v; });
}

// Reads and writes color.a alone, leaving red, green and blue free to change while it runs.
TweenHandle TweenFade(TweenManager& tweens, Graphic& graphic, float to, float duration) {
  return TweenOf(
      tweens, graphic, to, duration, [](Graphic& g) { return g.color.a; },
      [](Graphic& g, float v) { g.color.a = v; });
}

// Goes through SetFillAmount instead of assigning the field as the other tweens do.
TweenHandle TweenFillAmount(TweenManager& tweens, Image& image, float to, float duration) {
  return TweenOf(
      tweens, image, to, duration, [](Image& i) { return i.fillAmount; },
      [](Image& i, float v) { i.SetFillAmount(v); });
}

}  // namespace dabble
