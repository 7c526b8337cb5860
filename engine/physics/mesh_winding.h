#pragma once
// The winding check of meshes that rays meet from one side only (see ray_triangle.h for the
// convention): triangles that share an edge must run along it in opposite directions, and a
// closed mesh must face outward. Corners closer than a millionth of the largest coordinate count
// as one point, so seams of doubled vertices (UV seams, collapsed poles) join their neighbours.
#include <string>

#include "engine/render/mesh.h"

namespace dabble {

// What is wrong with the winding of `mesh` (assumed well formed: see MeshCollider::MeshProblem),
// or an empty string.
std::string WindingProblem(const Mesh& mesh);

}  // namespace dabble
