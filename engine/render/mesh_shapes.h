#pragma once
// Builders of common mesh shapes, UV-mapped, for content made in code.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace dabble {

// Adds triangle a, b, c wound so that its front faces the way its vertex normals point: the
// render device takes counter-clockwise on screen as the front, which in the left-handed world
// puts the edges' cross product against the outward normal. Needs the vertices' normals.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c);

// The triangles of a grid of (rows + 1) x (columns + 1) vertices stored row by row from
// `firstVertex`. With `poles`, the first and last rows each collapse to a point, and the
// triangles that would be degenerate there are left out.
void AddGridTriangles(Mesh& mesh, uint32_t firstVertex, int rows, int columns, bool poles);

// An ellipsoid centred on the origin: `rings` bands from the bottom pole (v = 0) to the top
// (v = 1), `segments` around the Y axis (u from +X toward +Z).
std::shared_ptr<Mesh> MakeEllipsoid(std::string name, Vec3 radii, int rings, int segments);

}  // namespace dabble
