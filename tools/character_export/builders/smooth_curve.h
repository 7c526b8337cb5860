#pragma once
// Smooth curves through authored keys, for the outlines and spines the character bodies are
// built from.
#include <vector>

#include "engine/math/vec.h"

namespace dabble {

// A value keyed at increasing times, interpolated by a cubic Hermite curve whose slopes come
// from the neighbouring keys (Catmull-Rom on uneven times). Before the first key and after the
// last the end values hold.
struct KeyedCurve {
  struct Key {
    float time;
    Vec3 value;
  };
  std::vector<Key> keys;

  Vec3 At(float time) const;
};

// A smooth path through points (Catmull-Rom), walked by its length: At(s) is the point a
// share s of the way along it.
class SmoothPath {
 public:
  explicit SmoothPath(const std::vector<Vec3>& points, int samples = 2048);

  float Length() const { return total_; }
  // Point and unit tangent at share s (0..1) of the length.
  void At(float s, Vec3& point, Vec3& tangent) const;

 private:
  std::vector<Vec3> samples_;
  std::vector<float> length_;
  float total_ = 0;
};

}  // namespace dabble
