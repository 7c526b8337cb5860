#pragma once
// TweenManager: the scene's one tween service. A tween drives a value through a setter from a
// start to an end over a duration (seconds) with an ease (out-quad unless set); sequences chain
// tweens, callbacks and pauses. Created through Scene::Service<TweenManager>() it advances in
// the scene's tween phase (right after the frame handlers), in scaled game time unless a tween
// asks for unscaled time. Tweens created before that phase get this frame's time; tweens
// created by tween callbacks start with the next update. Tweens advance in creation order, so
// of two tweens writing one value the newer one's write stands. Time is kept in double precision.
//
// The getter forms read the start value when the tween starts (its first update, or when its
// sequence reaches it), not when it is created.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/tween/tween_handle.h"

namespace dabble {

class TweenStore;

class TweenManager : public SceneService {
 public:
  // A manager outside any scene: advance it with Update.
  TweenManager();
  // The scene's manager, updated by the scene every frame.
  explicit TweenManager(Scene& scene);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  TweenHandle To(std::function<void(float)> setter, float from, float to, float duration);
  TweenHandle To(std::function<void(Vec2)> setter, Vec2 from, Vec2 to, float duration);
  TweenHandle To(std::function<void(Vec3)> setter, Vec3 from, Vec3 to, float duration);
  TweenHandle To(std::function<void(RgbaF)> setter, RgbaF from, RgbaF to, float duration);

  TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);
  TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                 float duration);
  TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                 float duration);
  TweenHandle To(std::function<RgbaF()> getter, std::function<void(RgbaF)> setter, RgbaF to,
                 float duration);

  // An empty sequence; fill it with Append, AppendCallback and AppendInterval.
  TweenHandle Sequence();

  // Kills (or completes) every running top-level tween and sequence whose target is `target`.
  // Tweens inside sequences are left to their sequence. Returns how many were found.
  int KillTarget(const Object& target, bool complete = false);
  int KillTarget(int64_t targetInstanceId, bool complete = false);

  // Advances every running tween by the scaled or unscaled frame time (seconds).
  void Update(double scaledDt, double unscaledDt);

  // Running top-level tweens and sequences.
  size_t ActiveCount() const;

 private:
  std::shared_ptr<TweenStore> store_;
};

}  // namespace dabble
