#pragma once
// Mesh: triangle geometry shared between renderers and colliders (an asset: held through
// std::shared_ptr, never copied by a template copy).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace dabble {

struct Mesh {
  static constexpr int kMaxBones = 32;
  static constexpr int kBonesPerVertex = 4;

  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // empty, or one per position
  std::vector<glm::vec2> uvs;      // empty, or one per position
  std::vector<glm::vec4> colors;   // empty, or one per position
  std::vector<uint32_t> indices;   // three per triangle
  // Skinning: empty, or one entry per position; weights of a vertex sum to 1.
  std::vector<std::array<uint8_t, kBonesPerVertex>> boneIndices;
  std::vector<glm::vec4> boneWeights;
  std::vector<glm::mat4> bindPoses;  // inverse bind matrix of each bone (mesh space -> bone space)
  // Bump after changing the data of a mesh already drawn, so render devices send it again.
  uint64_t revision = 0;

  size_t TriangleCount() const { return indices.size() / 3; }
  bool IsSkinned() const { return !boneIndices.empty(); }
};

}  // namespace dabble
