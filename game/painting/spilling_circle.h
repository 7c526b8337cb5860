#pragma once
// SpillingCircle: one ring of paint that grows from a hard stamp's edge to its final radius,
// a little every frame.
#include <algorithm>

namespace dabble {

class SpillingCircle {
 public:
  SpillingCircle(int x, int y, int radius, int targetRadius, float speed)
      : x(x), y(y), radius(static_cast<float>(radius)), targetRadius(targetRadius), speed(speed) {}

  // Advances one frame of `frameTime` seconds; true when the ring had already passed its final
  // radius before this advance (it is finished, nothing more to draw).
  bool Check(float frameTime) {
    lastRadius = radius;
    radius = std::min(radius + speed * frameTime, static_cast<float>(targetRadius + 1));
    return lastRadius > static_cast<float>(targetRadius);
  }
  // Whole pixels of radius crossed by the last advance.
  int Different() const { return Radius() - LastRadius(); }

  int X() const { return x; }
  int Y() const { return y; }
  int Radius() const { return static_cast<int>(radius); }
  int LastRadius() const { return static_cast<int>(lastRadius); }
  int MaxRadius() const { return targetRadius; }

 private:
  int x, y;
  float radius;
  float lastRadius = 0;
  int targetRadius;
  float speed;
};

}  // namespace dabble
