#pragma once
// TweenStore: the records and the stepping logic behind TweenManager and TweenHandle. Shared
// by the manager (owner) and weakly by every handle. Records live in a deque so that callbacks
// may create tweens while others are being advanced; killed and finished records are released
// only when no callback is running.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace dabble {

class TweenStore : public std::enable_shared_from_this<TweenStore> {
 public:
  using Setter = std::variant<std::monostate, std::function<void(float)>, std::function<void(Vec2)>,
                              std::function<void(Vec3)>, std::function<void(RgbaF)>>;
  using Getter = std::variant<std::monostate, std::function<float()>, std::function<Vec2()>,
                              std::function<Vec3()>, std::function<RgbaF()>>;
  using Values = std::array<float, 4>;

  // A value tween from `from` (or, with a getter, the value read when it starts) to `to`.
  TweenHandle Create(Setter setter, Getter getter, Values from, Values to, float duration);
  TweenHandle CreateSequence();

  void Update(double scaledDt, double unscaledDt);
  int KillTarget(int64_t targetId, bool complete);
  size_t ActiveCount() const;

  // Handle operations, by id; unknown or stale ids do nothing.
  bool IsActive(uint64_t id) const;
  void Kill(uint64_t id);
  void Complete(uint64_t id);
  void SetEase(uint64_t id, Ease ease, const float* overshootOrAmplitude, const float* period);
  void SetLoops(uint64_t id, int loops, LoopType type);
  void OnUpdate(uint64_t id, std::function<void()> callback);
  void OnComplete(uint64_t id, std::function<void()> callback);
  void SetTarget(uint64_t id, const Object& target);
  void SetUnscaledTime(uint64_t id, bool unscaled);
  void Append(uint64_t sequence, uint64_t tween);
  void AppendCallback(uint64_t sequence, std::function<void()> callback);
  void AppendInterval(uint64_t sequence, float seconds);
  float Duration(uint64_t id) const;

 private:
  struct Step {
    enum class Kind : uint8_t { Tween, Callback, Interval } kind;
    double start = 0;
    double duration = 0;
    uint32_t child = 0;  // slot of the appended tween
    std::function<void()> callback;
  };

  struct Record {
    uint32_t generation = 1;
    bool inUse = false;
    bool isSequence = false;
    bool nested = false;
    bool started = false;
    bool killed = false;
    bool completed = false;
    bool unscaled = false;
    bool hasTarget = false;
    bool busy = false;  // being advanced; a Complete() then waits for the step
    bool completeRequested = false;
    LoopType loopType = LoopType::Restart;
    int loops = 1;        // -1: forever
    int64_t loop = 0;     // sequences: the loop being run
    double elapsed = 0;   // top-level time since the start, all loops
    double duration = 0;  // one loop
    int64_t targetId = 0;
    std::weak_ptr<const void> targetLife;
    Ease ease = kDefaultEase;
    EaseParams easeParams;
    Values from{}, to{};
    Setter setter;
    Getter getter;
    std::function<void()> onUpdate, onComplete;
    std::vector<Step> steps;  // sequences
    size_t cursor = 0;        // sequences: first step not finished in this loop
  };

  Record* Find(uint64_t id);
  const Record* Find(uint64_t id) const;
  uint32_t Allocate();
  uint64_t IdOf(uint32_t slot) const {
    return (static_cast<uint64_t>(records_[slot].generation) << 32) | slot;
  }
  bool TargetGone(const Record& r) const { return r.hasTarget && r.targetLife.expired(); }
  double TotalDuration(const Record& r) const;

  // Moves r to `elapsed` seconds since its start (forward only within a loop of its parent).
  // Returns true when it has reached its end. Runs nested callbacks, not r's own.
  bool Advance(uint32_t slot, double elapsed);
  bool AdvanceTween(Record& r, double elapsed);
  bool AdvanceSequence(uint32_t slot, double elapsed);
  bool StepSequence(uint32_t slot, double elapsed);
  // Runs the steps of sequence `slot` up to local time t of its current loop; false when the
  // sequence was killed meanwhile.
  bool RunSteps(uint32_t slot, double t);
  void Rewind(uint32_t slot);
  void ApplyFraction(Record& r, float fraction);
  void ApplyValues(Record& r, const Values& v);
  void CaptureStart(Record& r);
  void Finish(uint32_t slot);  // completed: callbacks of the record itself
  void CompleteNow(uint32_t slot);
  void MarkKilled(uint32_t slot);
  void Release(uint32_t slot);
  void Collect();

  std::deque<Record> records_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // top-level records in creation order
  std::vector<uint32_t> dead_;    // killed or finished, waiting for release
  int callbackDepth_ = 0;
};

}  // namespace dabble
