#pragma once
// PointPath: an authored curve through scene transforms. Consecutive triples of points form
// quadratic Bezier segments sharing their end points (2n + 1 points make n segments): even
// indexes are end points, odd indexes control points.
//
// The path is evaluated by a fraction of its length. Lengths are measured once, at creation, on
// each segment's control polygon (start -> control -> end), and inside a segment the Bezier
// parameter grows linearly with that distance: equal steps of the fraction move equal
// control-polygon distances, not equal arc lengths. Positions are read live from the
// transforms, so moving points reshape the path but keep the lengths measured at creation.
//
// A point count that is even or below 3 is a content error (the validation pass reports it);
// such a path uses only the complete triples it has and never reads past its points.
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace dabble {

class PointPath : public Component {
 public:
  // Start, control point and end of one quadratic piece, owned by its path.
  class Segment {
   public:
    // Measures |start - control| + |control - end| on the current world positions.
    Segment(Transform* start, Transform* control, Transform* end);

    float Distance() const { return distance; }
    // Current world position of entry i (0..2); zero for an entry that is gone.
    Vec3 Item(int i) const;
    // The point `dist` short of the segment's end, measured along the control polygon; the
    // start for any `dist` beyond the segment's length.
    Vec3 EvaluateFromLocalDist(float dist) const;

   private:
    std::array<Ref<Transform>, 3> points;
    float distance = 0;
  };

  // Settings.
  std::vector<Ref<Transform>> points;

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

  float Length() const { return length; }
  // 1 / Length: a distance along the path as a fraction of it (infinite for a zero length).
  float PathScale() const { return pathScale; }
  Vec3 First() const;
  Vec3 Last() const;
  const std::vector<Segment>& Segments() const { return segments; }

  // The world position at `percent` of the length (not clamped): below 0 the start, at or
  // beyond 1 (or not a number) the end.
  Vec3 Evaluate(float percent) const;

  // Authoring aid: the points become the object's direct children in order, then are named.
  void GetPoints();
  // Names the points "Point (k)" (even indexes) and "Controll (k)" (odd), counting each kind
  // separately and skipping empty entries.
  void NamePoints();

 protected:
  void OnCreate() override;

 private:
  std::vector<Segment> segments;
  float length = 0;
  float pathScale = 0;
};

}  // namespace dabble
