#pragma once
// Ray against one triangle (Moller-Trumbore), shared by the mesh collider's fast path and its
// plain reference so that both give the same bytes.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/math/vec.h"

namespace dabble {

struct TriangleHit {
  float distance;  // along the ray, in units of its direction's length
  float u;         // weight of the second vertex
  float v;         // weight of the third vertex
};

// Winding: a triangle's front is the side from which its corners a, b, c run counter-clockwise
// (the render device's front face), so in the left-handed world its outward normal is
// cross(c - a, b - a). Unless `twoSided`, a ray meets only a front face, one whose outward normal
// points against the ray. Edges and vertices count as inside; the distance must lie in
// [0, maxDistance].
// The arithmetic runs in double precision with a tiny allowance at the edges: in single
// precision a ray through a shared edge can be refused by both of its triangles and slip
// through the surface. The weights are divided, not multiplied by a reciprocal, so a ray
// through a vertex gets weights of exactly 0 and 1 whenever the arithmetic allows it.
inline bool IntersectRayTriangle(const Vec3& origin, const Vec3& direction, const Vec3& a,
                                 const Vec3& b, const Vec3& c, float maxDistance, TriangleHit& hit,
                                 bool twoSided = true) {
  constexpr double kEdge = 1e-9;
  const glm::dvec3 d(direction);
  const glm::dvec3 corner(a);
  const glm::dvec3 e1 = glm::dvec3(b) - corner;
  const glm::dvec3 e2 = glm::dvec3(c) - corner;
  const glm::dvec3 p = glm::cross(d, e2);
  const double det = glm::dot(e1, p);
  if (det == 0.0 || !std::isfinite(det)) return false;  // parallel, or a degenerate triangle
  // det = dot(direction, cross(e2, e1)), the outward normal: negative when facing the ray.
  if (det > 0.0 && !twoSided) return false;
  // Rejections compare the numerators with the determinant, so only hits pay for divisions;
  // flipping signs is exact, so u = U / |det| equals the quotient by det.
  const double sign = det > 0.0 ? 1.0 : -1.0;
  const double absDet = det * sign;
  const glm::dvec3 s = glm::dvec3(origin) - corner;
  const double numeratorU = glm::dot(s, p) * sign;
  if (!(numeratorU >= -kEdge * absDet && numeratorU <= (1.0 + kEdge) * absDet)) return false;
  const glm::dvec3 q = glm::cross(s, e1);
  const double numeratorV = glm::dot(d, q) * sign;
  if (!(numeratorV >= -kEdge * absDet && numeratorU + numeratorV <= (1.0 + kEdge) * absDet)) {
    return false;
  }
  const float t = static_cast<float>(glm::dot(e2, q) * sign / absDet);
  if (!(t >= 0.0f && t <= maxDistance)) return false;
  hit = {t, static_cast<float>(numeratorU / absDet), static_cast<float>(numeratorV / absDet)};
  return true;
}

}  // namespace dabble
