#pragma once
#include <cstdint>

namespace dabble {

// The scene's clock, read by components. `now` is the scaled game time at the start of the
// current frame and does not change during the frame.
struct Time {
  float now = 0;                         // scaled game time at the start of this frame, seconds
  float deltaTime = 0;                   // scaled frame time (the fixed step inside physics steps)
  float unscaledTime = 0;                // unscaled time at the start of this frame
  float unscaledDeltaTime = 0;           // unscaled frame time
  float timeScale = 1;                   // multiplies the (capped) real frame time
  float fixedDeltaTime = 0.02f;          // length of one physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // real frame time is capped to this
  double nowPrecise = 0;                 // `now` accumulated in double precision
  double unscaledTimePrecise = 0;
  double frameDeltaPrecise = 0;  // scaled frame time in double precision
  double unscaledDeltaPrecise = 0;
  int64_t frameCount = 0;  // frames started so far
  bool inPhysicsStep = false;
};

}  // namespace dabble
