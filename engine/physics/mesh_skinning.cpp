/*
 * Builds one matrix per bind pose, then blends each vertex through the matrices of its weighted
 * bones. The result gathers in a local vector that is moved into `out` only at the end, so a bad
 * index found at a late vertex still leaves the caller's positions as they were.
 */
#include "engine/physics/mesh_skinning.h"

namespace dabble {

std::string SkinPositions(const Mesh& mesh, std::span<const glm::mat4> boneLocalToWorld,
                          const glm::mat4& worldToTarget, std::vector<Vec3>& out) {
  if (!mesh.IsSkinned()) {
    out = mesh.positions;
    return {};
  }
  const size_t vertexCount = mesh.positions.size();
  if (mesh.boneIndices.size() != vertexCount || mesh.boneWeights.size() != vertexCount) {
    return "bone indices and weights must come one per position";
  }
  if (boneLocalToWorld.size() < mesh.bindPoses.size()) {
    return "fewer bone matrices than bind poses";
  }
  std::vector<glm::mat4> skin(mesh.bindPoses.size());
  for (size_t i = 0; i < skin.size(); ++i) {
    skin[i] = worldToTarget * boneLocalToWorld[i] * mesh.bindPoses[i];
  }
  std::vector<Vec3> posed(vertexCount);
  for (size_t v = 0; v < vertexCount; ++v) {
    const glm::vec4 p(mesh.positions[v], 1.0f);
    glm::vec4 sum(0.0f);
    for (int k = 0; k < Mesh::kBonesPerVertex; ++k) {
      const float weight = mesh.boneWeights[v][k];
      // Skipped before the index is read, so a slot with no weight may hold an index past the bind
      // poses without failing the mesh.
      if (weight == 0.0f) continue;
      const size_t bone = mesh.boneIndices[v][k];
      if (bone >= skin.size()) return "a weighted bone index is past the bind poses";
      sum += (skin[bone] * p) * weight;
    }
    posed[v] = Vec3(sum);
  }
  out = std::move(posed);
  return {};
}

}  // namespace dabble
