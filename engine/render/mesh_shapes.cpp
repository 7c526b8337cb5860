/*
 * Builds indexed triangles over vertices that already have positions and normals. The ellipsoid
 * fills its vertex rows first, then the grid function splits each cell into two triangles, and
 * each triangle gets its winding from the normals.
 */
#include "engine/render/mesh_shapes.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace dabble {

void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
  const Vec3 cross =
      glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
  // With corners (0,0,0), (1,0,0), (0,1,0) and normals along +Z, the dot product is 3, so b and c
  // swap places.
  if (glm::dot(cross, n) <= 0) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  } else {
    mesh.indices.insert(mesh.indices.end(), {a, c, b});
  }
}

void AddGridTriangles(Mesh& mesh, uint32_t firstVertex, int rows, int columns, bool poles) {
  const auto row = static_cast<uint32_t>(columns + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(columns); ++s) {
      // With 4 columns a row has 5 vertices, so from firstVertex 0 the cell r = 1, s = 2 has
      // corners 7, 8, 12 and 13.
      const uint32_t a = firstVertex + r * row + s, b = a + 1, c = a + row, d = c + 1;
      if (!poles || r > 0) AddTriangle(mesh, a, b, d);
      if (!poles || r + 1 < static_cast<uint32_t>(rows)) AddTriangle(mesh, a, d, c);
    }
  }
}

std::shared_ptr<Mesh> MakeEllipsoid(std::string name, Vec3 radii, int rings, int segments) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  const float pi = std::numbers::pi_v<float>;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = v * pi;
    // The last column repeats the first one's positions with u = 1, so the texture does not run
    // backwards across the seam. Both rings and segments must be at least 1, as they are divisors.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float azimuth = u * 2.0f * pi;
      const Vec3 unit(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                      std::sin(polar) * std::sin(azimuth));
      mesh->positions.push_back(unit * radii);
      // Dividing by the radii keeps the normal perpendicular to a stretched surface; no radius may
      // be zero.
      mesh->normals.push_back(glm::normalize(unit / radii));
      mesh->uvs.push_back({u, v});
    }
  }
  AddGridTriangles(*mesh, 0, rings, segments, true);
  return mesh;
}

}  // namespace dabble
