#pragma once
// The frame clock: how much real time passed since the previous frame.
#include <chrono>
#include <memory>

namespace dabble {

class Clock {
 public:
  virtual ~Clock() = default;
  // Real seconds since the previous call (the first call returns the first frame's time).
  virtual double NextDelta() = 0;
};

// Steps by the same amount every frame; tests and scripted runs use it.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextDelta() override { return step_; }
  double Step() const { return step_; }

 private:
  double step_;
};

// Reads the steady wall clock.
class RealClock final : public Clock {
 public:
  double NextDelta() override;

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace dabble
