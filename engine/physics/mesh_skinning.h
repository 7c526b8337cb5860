#pragma once
// Linear-blend skinning of a mesh's positions on the CPU, for colliders that follow a pose.
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace dabble {

// Positions of `mesh` in the pose given by its bones' local-to-world matrices, carried into the
// space of `worldToTarget`: each vertex moves by the weighted sum, over its bones in slot order,
// of (worldToTarget x bone local-to-world x bind pose) applied to it. A mesh without skinning
// data keeps its positions. Returns an empty string on success, otherwise what is wrong (fewer
// bones than bind poses, a weighted bone index past the bind poses, or missing weights), and
// then `out` is left alone.
std::string SkinPositions(const Mesh& mesh, std::span<const glm::mat4> boneLocalToWorld,
                          const glm::mat4& worldToTarget, std::vector<Vec3>& out);

}  // namespace dabble
