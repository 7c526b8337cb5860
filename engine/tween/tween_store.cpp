/*
 * Keeps tweens and sequences as records in reusable slots and places them by total elapsed time
 * rather than by deltas. Update adds the frame time to each running top-level record and steps it:
 * a tween turns elapsed time into an eased fraction and calls its setter, while a sequence walks
 * its steps and hands each child its local time. Callbacks may create, kill or complete records on
 * the way, so ending one sets flags and queues its slot. Collect frees queued slots once
 * callbackDepth_ is back at 0, which keeps Record references valid up the call stack.
 */
#include "engine/tween/tween_store.h"

#include <cmath>
#include <limits>

#include "engine/core/assert.h"
#include "engine/core/object.h"

namespace dabble {
namespace {

// Frame times arrive as sums of rounded deltas (30 x 1/60 s adds up to a hair under 0.5 s), so
// an end within this much counts as reached, like the scene's own timers.
constexpr double kEps = 1e-6;

// The variant index doubles as the component count: float is 1, Vec2 is 2, Vec3 is 3, RgbaF is 4.
// Reordering the Setter alternatives breaks this.
int Components(const TweenStore::Setter& s) { return static_cast<int>(s.index()); }

}  // namespace

// ---- records --------------------------------------------------------------------------------

TweenStore::Record* TweenStore::Find(uint64_t id) {
  // An id holds the generation in the high 32 bits and the slot in the low 32, so slot 3 of
  // generation 2 is 0x200000003. Release raises the generation, which makes old ids of a reused
  // slot fail the test below.
  const uint64_t slot = id & 0xFFFFFFFFu;
  if (id == 0 || slot >= records_.size()) return nullptr;
  Record& r = records_[slot];
  return r.inUse && r.generation == static_cast<uint32_t>(id >> 32) ? &r : nullptr;
}

const TweenStore::Record* TweenStore::Find(uint64_t id) const {
  return const_cast<TweenStore*>(this)->Find(id);
}

uint32_t TweenStore::Allocate() {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    // A deque keeps references to existing elements valid when it grows at the end, so code up the
    // stack can hold a Record& while a callback creates tweens.
    records_.emplace_back();
  }
  records_[slot].inUse = true;
  return slot;
}

double TweenStore::TotalDuration(const Record& r) const {
  if (r.loops < 0) return std::numeric_limits<double>::infinity();
  return r.duration * r.loops;
}

TweenHandle TweenStore::Create(Setter setter, Getter getter, Values from, Values to,
                               float duration) {
  const uint32_t slot = Allocate();
  Record& r = records_[slot];
  r.duration = duration > 0.0f ? duration : 0.0;
  r.setter = std::move(setter);
  r.getter = std::move(getter);
  r.from = from;
  r.to = to;
  active_.push_back(slot);
  return TweenHandle(weak_from_this(), IdOf(slot));
}

TweenHandle TweenStore::CreateSequence() {
  const uint32_t slot = Allocate();
  records_[slot].isSequence = true;
  active_.push_back(slot);
  return TweenHandle(weak_from_this(), IdOf(slot));
}

// ---- stepping -------------------------------------------------------------------------------

void TweenStore::CaptureStart(Record& r) {
  switch (r.getter.index()) {
    case 1: r.from[0] = std::get<1>(r.getter)(); break;
    case 2: {
      const Vec2 v = std::get<2>(r.getter)();
      r.from = {v.x, v.y, 0.0f, 0.0f};
      break;
    }
    case 3: {
      const Vec3 v = std::get<3>(r.getter)();
      r.from = {v.x, v.y, v.z, 0.0f};
      break;
    }
    case 4: {
      const RgbaF c = std::get<4>(r.getter)();
      r.from = {c.r, c.g, c.b, c.a};
      break;
    }
    default: break;
  }
}

void TweenStore::ApplyValues(Record& r, const Values& v) {
  switch (r.setter.index()) {
    case 1: std::get<1>(r.setter)(v[0]); break;
    case 2: std::get<2>(r.setter)(Vec2(v[0], v[1])); break;
    case 3: std::get<3>(r.setter)(Vec3(v[0], v[1], v[2])); break;
    case 4: std::get<4>(r.setter)(RgbaF{v[0], v[1], v[2], v[3]}); break;
    default: break;
  }
}

void TweenStore::ApplyFraction(Record& r, float fraction) {
  // The end is set exactly, not as from + (to - from) * 1.
  if (fraction >= 1.0f) {
    ApplyValues(r, r.to);
    return;
  }
  const float e = EaseValue(r.ease, fraction, r.easeParams);
  Values v{};
  const int n = Components(r.setter);
  for (int i = 0; i < n; ++i) v[i] = r.from[i] + (r.to[i] - r.from[i]) * e;
  ApplyValues(r, v);
}

bool TweenStore::AdvanceTween(Record& r, double elapsed) {
  if (!r.started) {
    // Captured once: Rewind leaves started set, so a tween in a looping sequence begins each loop
    // from the same value.
    CaptureStart(r);
    r.started = true;
  }
  if (r.duration <= kEps || elapsed >= TotalDuration(r) - kEps) {
    // The end of the last loop: a yoyo with an even number of loops ends back at the start.
    const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    ApplyFraction(r, backAtStart ? 0.0f : 1.0f);
    return true;
  }
  // With duration 0.5 and elapsed 0.7, cycles is 1, pos is 0.2 and f is 0.4; a yoyo runs this
  // cycle backwards and uses 0.6. kEps can round up to the next cycle just before its start, which
  // leaves pos slightly negative, hence the clamp.
  const double cycles = std::floor((elapsed + kEps) / r.duration);
  double pos = elapsed - cycles * r.duration;
  if (pos < 0.0) pos = 0.0;
  const float f = static_cast<float>(pos / r.duration);
  const bool reversed = r.loopType == LoopType::Yoyo && std::fmod(cycles, 2.0) == 1.0;
  ApplyFraction(r, reversed ? 1.0f - f : f);
  return false;
}

bool TweenStore::Advance(uint32_t slot, double elapsed) {
  Record& r = records_[slot];
  return r.isSequence ? AdvanceSequence(slot, elapsed) : AdvanceTween(r, elapsed);
}

bool TweenStore::AdvanceSequence(uint32_t slot, double elapsed) {
  Record& r = records_[slot];
  r.started = true;
  // Busy while its steps run, so that a callback cannot append to the list being walked.
  const bool wasBusy = r.busy;
  r.busy = true;
  const bool done = StepSequence(slot, elapsed);
  r.busy = wasBusy;
  return done;
}

bool TweenStore::StepSequence(uint32_t slot, double elapsed) {
  Record& r = records_[slot];
  // Without a length there is no loop number to compute, so the steps run once whatever the loop
  // count.
  if (r.duration <= kEps) return RunSteps(slot, r.duration);
  const bool finished = elapsed >= TotalDuration(r) - kEps;
  // Loops that a long frame jumps over are still run to their end, with their callbacks. A 1 s
  // sequence looping forever that goes from 0.9 to 2.3 finishes loop 0, runs loop 1 whole, then
  // runs loop 2 up to 0.3.
  const int64_t target =
      finished ? r.loops - 1 : static_cast<int64_t>(std::floor((elapsed + kEps) / r.duration));
  while (r.loop < target) {
    if (!RunSteps(slot, r.duration)) return false;
    ++r.loop;
    Rewind(slot);
  }
  double local = finished ? r.duration : elapsed - static_cast<double>(target) * r.duration;
  if (local < 0.0) local = 0.0;
  // RunSteps also returns true while it is still waiting on a step, so finished has to decide.
  return RunSteps(slot, local) && finished;
}

// The cursor persists between calls, so a finished step is not run again in the same loop. Time
// left over passes on: with a 0.5 s tween, a callback and another tween, t = 0.7 ends the first,
// fires the callback and puts the second at 0.2.
bool TweenStore::RunSteps(uint32_t slot, double t) {
  Record& r = records_[slot];
  while (r.cursor < r.steps.size()) {
    Step& s = r.steps[r.cursor];
    if (s.start > t + kEps) return true;
    switch (s.kind) {
      case Step::Kind::Callback:
        if (s.callback) s.callback();
        // The callback may have killed this sequence, so the flag is tested after each call out.
        if (r.killed) return false;
        break;
      case Step::Kind::Interval:
        if (t < s.start + s.duration - kEps) return true;
        break;
      case Step::Kind::Tween: {
        Record& c = records_[s.child];
        if (TargetGone(c)) {
          MarkKilled(slot);
          return false;
        }
        const bool done = Advance(s.child, t - s.start);
        if (c.killed) MarkKilled(slot);
        if (r.killed) return false;
        // Advance leaves out the child's own callbacks and Update skips nested records, so they
        // run here, onComplete once in each loop of the sequence.
        if (c.onUpdate) c.onUpdate();
        if (r.killed) return false;
        if (!done) return true;
        if (c.onComplete) c.onComplete();
        if (r.killed) return false;
        break;
      }
    }
    ++r.cursor;
  }
  return true;
}

void TweenStore::Rewind(uint32_t slot) {
  Record& r = records_[slot];
  r.cursor = 0;
  // Plain tweens are placed by elapsed time alone, so just nested sequences hold a position to
  // reset.
  for (const Step& s : r.steps) {
    if (s.kind != Step::Kind::Tween || !records_[s.child].isSequence) continue;
    records_[s.child].loop = 0;
    Rewind(s.child);
  }
}

void TweenStore::Update(double scaledDt, double unscaledDt) {
  ++callbackDepth_;
  // Tweens created by callbacks during this update start with the next one.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t slot = active_[i];
    Record& r = records_[slot];
    if (!r.inUse || r.killed || r.completed || r.nested) continue;
    if (TargetGone(r)) {
      MarkKilled(slot);
      continue;
    }
    r.elapsed += r.unscaled ? unscaledDt : scaledDt;
    r.busy = true;
    const bool done = Advance(slot, r.elapsed);
    r.busy = false;
    if (r.killed) continue;
    if (r.onUpdate) r.onUpdate();
    if (r.killed) continue;
    if (done) {
      Finish(slot);
    } else if (r.completeRequested) {
      CompleteNow(slot);
    }
  }
  --callbackDepth_;
  Collect();
}

// ---- ending ---------------------------------------------------------------------------------

void TweenStore::Finish(uint32_t slot) {
  Record& r = records_[slot];
  // Set before the callback, so that onComplete already sees the tween as inactive and a Kill from
  // there does nothing.
  r.completed = true;
  dead_.push_back(slot);
  if (r.onComplete) r.onComplete();
}

void TweenStore::CompleteNow(uint32_t slot) {
  Record& r = records_[slot];
  if (r.killed || r.completed || r.nested) return;
  if (r.busy) {
    // Completing from inside its own step: done once the step returns.
    r.completeRequested = true;
    return;
  }
  ++callbackDepth_;
  if (TargetGone(r)) {
    MarkKilled(slot);
  } else {
    r.busy = true;
    if (r.isSequence) {
      if (r.loops < 0) {
        // A sequence that loops forever has no end to jump to, so its current loop is run out; a
        // finite one runs its remaining loops too.
        RunSteps(slot, r.duration);
      } else {
        AdvanceSequence(slot, TotalDuration(r));
      }
    } else if (r.loops < 0) {
      if (!r.started) CaptureStart(r);
      r.started = true;
      ApplyFraction(r, 1.0f);
    } else {
      AdvanceTween(r, TotalDuration(r));
    }
    r.busy = false;
    if (!r.killed && r.onUpdate) r.onUpdate();
    if (!r.killed) Finish(slot);
  }
  --callbackDepth_;
  Collect();
}

// Sets flags and queues the slot, without running onComplete. Children are marked with their
// sequence but not queued, since Release frees them through its steps.
void TweenStore::MarkKilled(uint32_t slot) {
  Record& r = records_[slot];
  if (r.killed || r.completed) return;
  r.killed = true;
  for (const Step& s : r.steps)
    if (s.kind == Step::Kind::Tween) MarkKilled(s.child);
  if (!r.nested) dead_.push_back(slot);
}

void TweenStore::Release(uint32_t slot) {
  Record& r = records_[slot];
  for (const Step& s : r.steps)
    if (s.kind == Step::Kind::Tween) Release(s.child);
  // Skips 0 on wrap-around, so that no record gets the id 0, which Find rejects.
  const uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
  r = Record();
  r.generation = generation;
  free_.push_back(slot);
}

void TweenStore::Collect() {
  if (callbackDepth_ > 0) return;
  // Pruned before the slots become free, so that a reused slot is not listed twice. Appended
  // tweens leave the list here as well, while their sequence keeps them.
  std::erase_if(active_, [this](uint32_t slot) {
    const Record& r = records_[slot];
    return !r.inUse || r.killed || r.completed || r.nested;
  });
  // Releasing may not run callbacks, but keep the list stable while walking it.
  std::vector<uint32_t> dead;
  dead.swap(dead_);
  for (uint32_t slot : dead) Release(slot);
}

// ---- queries and handle operations ------------------------------------------------------------

size_t TweenStore::ActiveCount() const {
  size_t n = 0;
  for (uint32_t slot : active_) {
    const Record& r = records_[slot];
    if (r.inUse && !r.killed && !r.completed && !r.nested) ++n;
  }
  return n;
}

int TweenStore::KillTarget(int64_t targetId, bool complete) {
  int count = 0;
  const size_t n = active_.size();
  // Holding the depth stops the Collect inside CompleteNow from shrinking active_ during the walk.
  ++callbackDepth_;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t slot = active_[i];
    const Record& r = records_[slot];
    if (!r.inUse || r.killed || r.completed || r.nested || !r.hasTarget || r.targetId != targetId)
      continue;
    ++count;
    if (complete) {
      CompleteNow(slot);
    } else {
      MarkKilled(slot);
    }
  }
  --callbackDepth_;
  Collect();
  return count;
}

bool TweenStore::IsActive(uint64_t id) const {
  const Record* r = Find(id);
  return r && !r->killed && !r->completed;
}

void TweenStore::Kill(uint64_t id) {
  Record* r = Find(id);
  if (!r || r->nested) return;
  MarkKilled(static_cast<uint32_t>(id));
  Collect();
}

void TweenStore::Complete(uint64_t id) {
  if (Find(id)) CompleteNow(static_cast<uint32_t>(id));
}

void TweenStore::SetEase(uint64_t id, Ease ease, const float* overshootOrAmplitude,
                         const float* period) {
  Record* r = Find(id);
  if (!r || r->isSequence) return;
  r->ease = ease;
  if (overshootOrAmplitude) {
    r->easeParams.overshoot = *overshootOrAmplitude;
    r->easeParams.amplitude = *overshootOrAmplitude;
  }
  // The period comes in seconds and is stored as a share of one loop: 0.3 on a 0.6 s tween becomes
  // 0.5.
  if (period)
    r->easeParams.period = r->duration > 0.0 ? static_cast<float>(*period / r->duration) : 0.0f;
}

void TweenStore::SetLoops(uint64_t id, int loops, LoopType type) {
  Record* r = Find(id);
  if (!r) return;
  DABBLE_ASSERT(!(r->isSequence && type == LoopType::Yoyo), "sequences loop by restarting");
  // Any negative count means forever and 0 means one run, so TotalDuration never multiplies by 0
  // loops.
  r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  r->loopType = r->isSequence ? LoopType::Restart : type;
}

void TweenStore::OnUpdate(uint64_t id, std::function<void()> callback) {
  if (Record* r = Find(id)) r->onUpdate = std::move(callback);
}

void TweenStore::OnComplete(uint64_t id, std::function<void()> callback) {
  if (Record* r = Find(id)) r->onComplete = std::move(callback);
}

void TweenStore::SetTarget(uint64_t id, const Object& target) {
  Record* r = Find(id);
  if (!r) return;
  r->hasTarget = true;
  r->targetId = target.InstanceId();
  r->targetLife = target.LifeToken();
}

void TweenStore::SetUnscaledTime(uint64_t id, bool unscaled) {
  if (Record* r = Find(id)) r->unscaled = unscaled;
}

void TweenStore::Append(uint64_t sequence, uint64_t tween) {
  Record* s = Find(sequence);
  Record* c = Find(tween);
  if (!s || !c || !s->isSequence || s == c || c->nested || c->busy || s->busy || c->killed ||
      c->completed) {
    DABBLE_ASSERT(false, "Append needs a sequence and a free, running tween");
    return;
  }
  // From here the child runs on the sequence's clock, and its own unscaled setting has no effect.
  // active_ still lists it until the next Collect, so walks over that list test nested.
  c->nested = true;
  // Starts at the sequence's current end: tweens of 0.5 s and 0.25 s start at 0 and 0.5, making it
  // 0.75 s long. The length is taken now, so the child's loops must be set beforehand.
  Step step{Step::Kind::Tween, s->duration, TotalDuration(*c), static_cast<uint32_t>(tween), {}};
  s->duration += step.duration;
  s->steps.push_back(std::move(step));
}

void TweenStore::AppendCallback(uint64_t sequence, std::function<void()> callback) {
  Record* s = Find(sequence);
  if (!s || !s->isSequence || s->busy) return;
  s->steps.push_back({Step::Kind::Callback, s->duration, 0.0, 0, std::move(callback)});
}

void TweenStore::AppendInterval(uint64_t sequence, float seconds) {
  Record* s = Find(sequence);
  if (!s || !s->isSequence || s->busy) return;
  const double d = seconds > 0.0f ? seconds : 0.0;
  s->steps.push_back({Step::Kind::Interval, s->duration, d, 0, {}});
  s->duration += d;
}

float TweenStore::Duration(uint64_t id) const {
  const Record* r = Find(id);
  return r ? static_cast<float>(r->duration) : 0.0f;
}

}  // namespace dabble
