#pragma once
// Bezier: points and first derivatives of quadratic and cubic Bezier curves. Each formula is
// evaluated in the order written, term by term from the left.
#include "engine/math/vec.h"

namespace dabble::Bezier {

// t clamped to 0..1; (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
Vec3 GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, float t);
// 2 (1 - t) (p1 - p0) + 2 t (p2 - p1); t is not clamped.
Vec3 GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, float t);
// t clamped to 0..1; (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3.
Vec3 GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
// t clamped to 0..1; 3 (1 - t)^2 (p1 - p0) + 6 (1 - t) t (p2 - p1) + 3 t^2 (p3 - p2).
Vec3 GetFirstDerivative(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

}  // namespace dabble::Bezier
