/*
 * Turns a list of transforms into a curve sampled by fraction of length. OnCreate builds the
 * segments and adds up their lengths; until then Evaluate can only return the last point. Evaluate
 * walks the segments to the one that holds the target distance, and that segment turns the rest
 * into a Bezier parameter.
 */
#include "game/casting/point_path.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/validation_report.h"
#include "game/casting/bezier.h"

namespace dabble {
namespace {

Vec3 WorldPosition(const Ref<Transform>& t) {
  const Transform* transform = t.Get();
  return transform ? transform->Position() : Vec3(0.0f);
}

float EuclidDistance(Vec3 a, Vec3 b) { return std::sqrt(SqrMagnitude(a - b)); }

}  // namespace

PointPath::Segment::Segment(Transform* start, Transform* control, Transform* end)
    : points{Ref<Transform>(start), Ref<Transform>(control), Ref<Transform>(end)} {
  distance = EuclidDistance(Item(0), Item(1)) + EuclidDistance(Item(1), Item(2));
}

Vec3 PointPath::Segment::Item(int i) const {
  if (i < 0 || i > 2) return Vec3(0.0f);
  return WorldPosition(points[i]);
}

Vec3 PointPath::Segment::EvaluateFromLocalDist(float dist) const {
  // A segment of zero length would divide by zero below, so it answers with its end.
  if (distance <= 0.0f) return Item(2);
  // The distance counts back from the end: in a segment of length 4, dist 1 gives t = 0.75.
  const float t = 1.0f - dist / distance;
  return Bezier::GetPoint(Item(0), Item(1), Item(2), t);
}

void PointPath::Reflect(Reflector& r) { r.Field("points", points); }

void PointPath::Validate(ValidationReport& report) const {
  const size_t n = points.size();
  if (n < 3 || n % 2 == 0) {
    report.Error(*this, "points",
                 "needs an odd number of points, at least 3 (has " + std::to_string(n) + ")");
  }
  for (size_t i = 0; i < n; ++i) {
    if (!points[i]) report.Error(*this, "points", "entry " + std::to_string(i) + " is not set");
  }
}

void PointPath::OnCreate() {
  segments.clear();
  length = 0;
  // Only complete triples: an even count leaves its last point out.
  const size_t count = points.empty() ? 0 : (points.size() - 1) / 2;
  segments.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    segments.emplace_back(points[2 * k].Get(), points[2 * k + 1].Get(), points[2 * k + 2].Get());
    length += segments.back().Distance();
  }
  pathScale = 1.0f / length;
}

Vec3 PointPath::First() const {
  return points.empty() ? Vec3(0.0f) : WorldPosition(points.front());
}

Vec3 PointPath::Last() const { return points.empty() ? Vec3(0.0f) : WorldPosition(points.back()); }

Vec3 PointPath::Evaluate(float percent) const {
  if (segments.empty()) return Last();
  const float target = length * percent;
  float sum = 0;
  for (const Segment& segment : segments) {
    sum += segment.Distance();
    // With segments of length 2 and 3, percent 0.6 gives target 3; the sums run 2, then 5, so the
    // second segment is asked for the point 2 before its end. The strict test sends a target
    // exactly on a joint to the start of the next segment.
    if (sum > target) return segment.EvaluateFromLocalDist(sum - target);
  }
  return segments.back().Item(2);
}

void PointPath::GetPoints() {
  SceneObject& owner = Owner();
  // Replaces the list only; segments and length stay as OnCreate left them.
  points.clear();
  for (size_t i = 0; i < owner.ChildCount(); ++i) {
    points.emplace_back(&owner.Child(i).GetTransform());
  }
  NamePoints();
}

void PointPath::NamePoints() {
  int ends = 0, controls = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    Transform* t = points[i].Get();
    if (!t) continue;
    if (i % 2 == 0) {
      t->Owner().SetName("Point (" + std::to_string(ends++) + ")");
    } else {
      t->Owner().SetName("Controll (" + std::to_string(controls++) + ")");
    }
  }
}

}  // namespace dabble
