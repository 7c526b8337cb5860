#pragma once
// Procedural meshes of the paint sandbox: the figure's paintable body (one surface of revolution
// with a unique UV layout, so every texel of its canvas lies on the surface at most once), and
// the small round and cylindrical parts of its face, limbs and brush.
#include <memory>

#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace dabble {

// Body and head of the figure as one closed surface around +Y, feet at y = 0, top at about
// y = 2.1. u runs once around (the front, facing -Z, at u = 0.5; the seam at the back),
// v from the bottom (0) to the top (1) in proportion to the length along the outline.
std::shared_ptr<Mesh> MakeFigureBodyMesh();

// The body's surface point at texture coordinate uv.
Vec3 FigureBodyPoint(Vec2 uv);
// The point of the body's front (the side facing -Z) at (x, y), or its outline at height y
// when x lies beyond it.
Vec3 FigureFrontPoint(float x, float y);

// An ellipsoid with the given radii around the origin, UV-mapped like a globe.
std::shared_ptr<Mesh> MakeEllipsoidMesh(Vec3 radii, int rings, int segments);

// A closed tube along +Z from z = 0 (radius r0) to z = length (radius r1; 0 makes a cone).
std::shared_ptr<Mesh> MakeTubeMesh(float r0, float r1, float length, int segments);

}  // namespace dabble
