/*
 * Puts typed tween calls in front of the tween store: values are packed into the store's
 * four-float form and the calls are forwarded. The setter's type tells the store how many of the
 * four floats count, so the unused ones are filled with 0. New tweens go into the store and come
 * back as handles; Update then moves them on, called by the scene's frame hook or by the code that
 * owns a manager without a scene. The manager holds the store by shared pointer while handles
 * refer to it weakly, so a handle does not keep the tweens alive.
 */
#include "engine/tween/tween_manager.h"

#include "engine/tween/tween_store.h"

namespace dabble {

TweenManager::TweenManager() : store_(std::make_shared<TweenStore>()) {}

// Delegates first, so that store_ exists before the hook that uses it is registered.
TweenManager::TweenManager(Scene& scene) : TweenManager() {
  // The scene owns both this service and its hooks, so the hook never outlives it.
  scene.AddFrameHook(FramePhase::Tweens, [this, &scene] {
    // Read anew on each call, and in double precision, because the store sums these deltas over a
    // tween's whole life.
    const Time& time = scene.GetTime();
    Update(time.frameDeltaPrecise, time.unscaledDeltaPrecise);
  });
}

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::To(std::function<void(float)> setter, float from, float to,
                             float duration) {
  return store_->Create(std::move(setter), {}, {from, 0, 0, 0}, {to, 0, 0, 0}, duration);
}

TweenHandle TweenManager::To(std::function<void(Vec2)> setter, Vec2 from, Vec2 to, float duration) {
  return store_->Create(std::move(setter), {}, {from.x, from.y, 0, 0}, {to.x, to.y, 0, 0},
                        duration);
}

TweenHandle TweenManager::To(std::function<void(Vec3)> setter, Vec3 from, Vec3 to, float duration) {
  return store_->Create(std::move(setter), {}, {from.x, from.y, from.z, 0}, {to.x, to.y, to.z, 0},
                        duration);
}

TweenHandle TweenManager::To(std::function<void(RgbaF)> setter, RgbaF from, RgbaF to,
                             float duration) {
  return store_->Create(std::move(setter), {}, {from.r, from.g, from.b, from.a},
                        {to.r, to.g, to.b, to.a}, duration);
}

// The start is passed as zeros, which hold the place until the store calls the getter.
TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                             float to, float duration) {
  return store_->Create(std::move(setter), std::move(getter), {}, {to, 0, 0, 0}, duration);
}

TweenHandle TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                             Vec2 to, float duration) {
  return store_->Create(std::move(setter), std::move(getter), {}, {to.x, to.y, 0, 0}, duration);
}

TweenHandle TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                             Vec3 to, float duration) {
  return store_->Create(std::move(setter), std::move(getter), {}, {to.x, to.y, to.z, 0}, duration);
}

TweenHandle TweenManager::To(std::function<RgbaF()> getter, std::function<void(RgbaF)> setter,
                             RgbaF to, float duration) {
  return store_->Create(std::move(setter), std::move(getter), {}, {to.r, to.g, to.b, to.a},
                        duration);
}

TweenHandle TweenManager::Sequence() { return store_->CreateSequence(); }

// Matches by instance id, the same id that SetTarget stored with the tween.
int TweenManager::KillTarget(const Object& target, bool complete) {
  return store_->KillTarget(target.InstanceId(), complete);
}

int TweenManager::KillTarget(int64_t targetInstanceId, bool complete) {
  return store_->KillTarget(targetInstanceId, complete);
}

void TweenManager::Update(double scaledDt, double unscaledDt) {
  store_->Update(scaledDt, unscaledDt);
}

size_t TweenManager::ActiveCount() const { return store_->ActiveCount(); }

}  // namespace dabble
