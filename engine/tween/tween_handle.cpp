/*
 * Forwards each call to the store that owns the tween, passing the handle's id. Every method first
 * locks the weak reference; if the store is gone or the handle is empty, the call does nothing or
 * returns false or 0. Setters return the handle in either case, so a chain of calls never has to
 * check.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/tween_store.h"

namespace dabble {

bool TweenHandle::IsActive() const {
  const auto store = store_.lock();
  return store && store->IsActive(id_);
}

void TweenHandle::Kill() {
  if (const auto store = store_.lock()) store->Kill(id_);
}

void TweenHandle::Complete() {
  // The locked pointer keeps the store alive until Complete returns, even if a callback it runs
  // releases the other owners.
  if (const auto store = store_.lock()) store->Complete(id_);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  // Null stands for a parameter the caller did not give, which lets the three overloads share one
  // store call.
  if (const auto store = store_.lock()) store->SetEase(id_, ease, nullptr, nullptr);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshootOrAmplitude) {
  // The pointer refers to this call's own parameter, so it is valid only until the store call
  // returns.
  if (const auto store = store_.lock()) store->SetEase(id_, ease, &overshootOrAmplitude, nullptr);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float amplitude, float period) {
  if (const auto store = store_.lock()) store->SetEase(id_, ease, &amplitude, &period);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (const auto store = store_.lock()) store->SetLoops(id_, loops, type);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  // When the store is gone, the callback is dropped without being run.
  if (const auto store = store_.lock()) store->OnUpdate(id_, std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (const auto store = store_.lock()) store->OnComplete(id_, std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object& target) {
  if (const auto store = store_.lock()) store->SetTarget(id_, target);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (const auto store = store_.lock()) store->SetUnscaledTime(id_, unscaled);
  return *this;
}

TweenHandle& TweenHandle::Append(const TweenHandle& tween) {
  const auto store = store_.lock();
  // An id has meaning only within its own store, so a tween from another manager is ignored;
  // otherwise its id could match an unrelated tween here. Testing store first also keeps two empty
  // handles, whose null pointers compare equal, from getting through.
  if (store && tween.store_.lock() == store) store->Append(id_, tween.id_);
  return *this;
}

TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
  if (const auto store = store_.lock()) store->AppendCallback(id_, std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::AppendInterval(float seconds) {
  if (const auto store = store_.lock()) store->AppendInterval(id_, seconds);
  return *this;
}

float TweenHandle::Duration() const {
  const auto store = store_.lock();
  return store ? store->Duration(id_) : 0.0f;
}

}  // namespace dabble
