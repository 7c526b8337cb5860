#include "engine/physics/mesh_winding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/common.hpp>
#include <glm/ext/vector_int3_sized.hpp>
#include <glm/geometric.hpp>

namespace dabble {
namespace {

// Maps each position to the first earlier position within `tolerance` (or itself), through a
// grid of cells of that size; a neighbour may lie in any of the 27 surrounding cells.
std::vector<uint32_t> Weld(const std::vector<glm::vec3>& positions, float tolerance) {
  struct CellHash {
    size_t operator()(const glm::i64vec3& c) const {
      const auto u = [](int64_t v) { return static_cast<uint64_t>(v); };
      return static_cast<size_t>(u(c.x) * 73856093u ^ u(c.y) * 19349663u ^ u(c.z) * 83492791u);
    }
  };
  std::unordered_map<glm::i64vec3, std::vector<uint32_t>, CellHash> cells;
  std::vector<uint32_t> welded(positions.size());
  const float tolerance2 = tolerance * tolerance;
  for (uint32_t i = 0; i < positions.size(); ++i) {
    const glm::i64vec3 cell(glm::floor(positions[i] / tolerance));
    welded[i] = i;
    bool found = false;
    for (int64_t dx = -1; dx <= 1 && !found; ++dx) {
      for (int64_t dy = -1; dy <= 1 && !found; ++dy) {
        for (int64_t dz = -1; dz <= 1 && !found; ++dz) {
          const auto it = cells.find(cell + glm::i64vec3(dx, dy, dz));
          if (it == cells.end()) continue;
          for (uint32_t j : it->second) {
            const glm::vec3 d = positions[j] - positions[i];
            if (glm::dot(d, d) <= tolerance2) {
              welded[i] = j;
              found = true;
              break;
            }
          }
        }
      }
    }
    if (!found) cells[cell].push_back(i);
  }
  return welded;
}

}  // namespace

std::string WindingProblem(const Mesh& mesh) {
  if (mesh.positions.empty() || mesh.indices.size() < 3) return {};
  // The tolerance follows the largest coordinate as well, so that grid cells stay countable.
  float size = 0.0f;
  for (const glm::vec3& p : mesh.positions) {
    size = std::max({size, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
  }
  if (!(size > 0.0f)) return {};
  const std::vector<uint32_t> welded = Weld(mesh.positions, size * 1e-6f);

  // Each directed edge, as (from << 32 | to), with how often triangles run along it.
  std::unordered_map<uint64_t, int> edges;
  auto key = [](uint32_t from, uint32_t to) { return uint64_t{from} << 32 | to; };
  double volume = 0.0;  // six times the enclosed volume, positive when the faces look outward
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = welded[mesh.indices[t]];
    const uint32_t b = welded[mesh.indices[t + 1]];
    const uint32_t c = welded[mesh.indices[t + 2]];
    if (a == b || b == c || c == a) continue;  // collapsed: no edges to agree on
    for (const uint64_t edge : {key(a, b), key(b, c), key(c, a)}) {
      if (++edges[edge] > 1) {
        return "triangles that share an edge run along it the same way (wound against each "
               "other, or folded over each other); rays meet only front faces (set twoSided "
               "for an open surface)";
      }
    }
    const glm::dvec3 pa(mesh.positions[a]), pb(mesh.positions[b]), pc(mesh.positions[c]);
    volume += glm::dot(pa, glm::cross(pc, pb));
  }
  for (const auto& [edge, count] : edges) {
    const uint32_t from = static_cast<uint32_t>(edge >> 32);
    const uint32_t to = static_cast<uint32_t>(edge);
    if (!edges.contains(key(to, from))) return {};  // open: no inside to face away from
  }
  if (volume < 0.0) {
    return "the closed mesh is wound inside out: its front faces look inward, so rays from "
           "outside pass through it";
  }
  return {};
}

}  // namespace dabble
