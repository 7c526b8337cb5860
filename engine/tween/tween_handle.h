#pragma once
// TweenHandle: a small copyable reference to a tween or sequence of a TweenManager. It holds an
// id and a weak reference to the manager's store, so every operation is safe after the tween
// has ended, been killed, or its manager is gone (it then does nothing; IsActive is false).
// The setters are for building: call them right after creating the tween.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace dabble {

class Object;
class TweenStore;

enum class LoopType : uint8_t {
  Restart,  // every loop runs from the start again
  Yoyo,     // every loop runs the previous one in reverse
};

class TweenHandle {
 public:
  TweenHandle() = default;

  // Running (not yet completed or killed). A tween appended to a sequence is active while
  // the sequence is.
  bool IsActive() const;
  // Stops without completing: the value stays where it is, no callback runs. Does nothing for
  // a tween inside a sequence (stop the sequence instead).
  void Kill();
  // Jumps to the end (the end of the last loop; a tween looping forever ends at its end value),
  // runs the update and completion callbacks and stops. Does nothing inside a sequence.
  void Complete();

  TweenHandle& SetEase(Ease ease);
  // overshootOrAmplitude: the overshoot of back eases or the amplitude of elastic ones.
  TweenHandle& SetEase(Ease ease, float overshootOrAmplitude);
  // Elastic: amplitude and period in seconds (0: the default fraction of the duration).
  TweenHandle& SetEase(Ease ease, float amplitude, float period);
  // loops: how many times to run (1 = once); -1 runs forever. Sequences loop by Restart only.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs after every update of the value (and after the final one).
  TweenHandle& OnUpdate(std::function<void()> callback);
  // Runs once when the tween reaches its end or is completed; never when killed.
  TweenHandle& OnComplete(std::function<void()> callback);
  // The target: its id is what KillTarget matches, and once it is destroyed the tween is
  // killed silently (before its next update).
  TweenHandle& SetTarget(const Object& target);
  // Advance in unscaled (real) time instead of scaled game time.
  TweenHandle& SetUnscaledTime(bool unscaled = true);

  // Sequences only. Each part starts when the previous one ends. An appended tween leaves the
  // manager's own list and runs as part of the sequence from then on.
  TweenHandle& Append(const TweenHandle& tween);
  TweenHandle& AppendCallback(std::function<void()> callback);
  TweenHandle& AppendInterval(float seconds);

  // Length of one loop in seconds (a sequence: the sum of its parts); 0 for an empty handle.
  float Duration() const;

  uint64_t Id() const { return id_; }
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.id_ == b.id_; }

 private:
  friend class TweenStore;
  TweenHandle(std::weak_ptr<TweenStore> store, uint64_t id) : store_(std::move(store)), id_(id) {}

  std::weak_ptr<TweenStore> store_;
  uint64_t id_ = 0;
};

}  // namespace dabble
