/*
 * Measures frame time on the steady clock; the first call has nothing to measure and returns 1/60
 * s.
 */
#include "engine/core/clock.h"

namespace dabble {

double RealClock::NextDelta() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return 1.0 / 60.0;
  }
  const double delta = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return delta;
}

}  // namespace dabble
