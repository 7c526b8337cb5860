/*
 * Builds transform tweens from a getter, a setter and a target. Both lambdas hold a Ref by value
 * and test it before touching the transform, since the tween can run long after the caller has
 * returned. The target set at the end lets the store find the tween by its transform and kill it
 * once that transform is gone.
 */
#include "engine/tween/tween_shortcuts.h"

#include "engine/core/ref.h"

namespace dabble {

TweenHandle TweenLocalScale(TweenManager& tweens, Transform& transform, Vec3 to, float duration) {
  const Ref<Transform> t(transform);
  // The zero vector is the fallback start when the transform is already gone.
  return tweens
      .To([t]() { return t ? t->LocalScale() : Vec3(0.0f); },
          [t](Vec3 v) {
            if (Transform* x = t.Get()) x->SetLocalScale(v);
          },
          to, duration)
      .SetTarget(transform);
}

TweenHandle TweenPosition(TweenManager& tweens, Transform& transform, Vec3 to, float duration) {
  const Ref<Transform> t(transform);
  return tweens
      .To([t]() { return t ? t->Position() : Vec3(0.0f); },
          [t](Vec3 v) {
            if (Transform* x = t.Get()) x->SetPosition(v);
          },
          to, duration)
      .SetTarget(transform);
}

TweenHandle TweenLocalPosition(TweenManager& tweens, Transform& transform, Vec3 to,
                               float duration) {
  const Ref<Transform> t(transform);
  return tweens
      .To([t]() { return t ? t->LocalPosition() : Vec3(0.0f); },
          [t](Vec3 v) {
            if (Transform* x = t.Get()) x->SetLocalPosition(v);
          },
          to, duration)
      .SetTarget(transform);
}

TweenHandle TweenLocalMoveX(TweenManager& tweens, Transform& transform, float x, float duration) {
  const Ref<Transform> t(transform);
  return tweens
      .To([t]() { return t ? t->LocalPosition().x : 0.0f; },
          [t](float v) {
            if (Transform* tr = t.Get()) {
              // Reads the position again at each write instead of keeping a copy, so changes made
              // to y and z since the last update survive.
              Vec3 p = tr->LocalPosition();
              p.x = v;
              tr->SetLocalPosition(p);
            }
          },
          x, duration)
      .SetTarget(transform);
}

}  // namespace dabble
