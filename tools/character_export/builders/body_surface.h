#pragma once
// The closed, smooth surfaces the characters' paintable bodies are made of, each a map from
// texture coordinates to points: u runs once around (the seam at the back, u = 0.5 facing -Z),
// v from one pole (0) to the other (1). Every point of the surface away from the seam and the
// poles has exactly one texture coordinate, so paint never lands on two places at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/character_export/builders/smooth_curve.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace dabble {

using SurfaceFunction = std::function<Vec3(Vec2 uv)>;

// A surface of revolution around +Y: the outline's points are (radius, height, 0), bottom pole
// to top pole, with radius 0 at both ends; v follows the length along the outline. Each
// horizontal cut is a superellipse (exponent 2: a circle, higher: a rounded square) scaled by
// `scale` along X and Z; `relief`, when set, multiplies the radius at each coordinate (given with
// the height).
struct RevolvedBody {
  SmoothPath outline;
  float exponent = 2.0f;
  Vec2 scale{1.0f, 1.0f};
  std::function<float(Vec2 uv, float height)> relief;

  explicit RevolvedBody(const std::vector<Vec3>& outlinePoints) : outline(outlinePoints) {}
  Vec3 Point(Vec2 uv) const;
};

// A tube swept along a spine that lies in a plane with normal `side` (+Z: a body seen from the
// side). v follows the length along the spine; u runs around the cut, u = 0.5 on the -side
// face. `radii` is keyed over v with values (radius across the plane's up, radius along
// `side`, cut exponent; 0 means 2). Both ends are rounded over `caps` (world lengths, start and
// end) to a pole.
struct SweptBody {
  SmoothPath spine;
  KeyedCurve radii;
  Vec2 caps{0.1f, 0.1f};
  Vec3 side{0.0f, 0.0f, 1.0f};

  SweptBody(const std::vector<Vec3>& spinePoints, KeyedCurve radiiKeys, Vec2 capLengths)
      : spine(spinePoints), radii(std::move(radiiKeys)), caps(capLengths) {}
  Vec3 Point(Vec2 uv) const;
};

// The point of the superellipse |a|^n + |b|^n = 1 in the direction (sin angle, cos angle),
// as (a, b); on the axes it lies at distance 1.
Vec2 SuperellipseDirection(float angle, float n);

// A closed mesh of `rows` x `columns` quads sampled from `surface` on an even grid of
// texture coordinates, with normals facing out (found from the enclosed volume's sign) and
// triangles wound by them.
std::shared_ptr<Mesh> BuildSurfaceMesh(std::string name, const SurfaceFunction& surface, int rows,
                                       int columns);

}  // namespace dabble
