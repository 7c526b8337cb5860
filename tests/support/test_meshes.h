#pragma once
// Small UV-mapped meshes for the tests and benchmarks that cast rays at or draw a body.
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/mesh.h"

namespace dabble::test {

// Meshes are wound as the engine's front faces are: counter-clockwise seen from outside.

// The square (-1..1, -1..1) in the plane z = 0, facing -Z; uv = ((x + 1) / 2, (y + 1) / 2).
// Triangle 0 is the lower-right half, triangle 1 the upper-left.
inline std::shared_ptr<Mesh> MakeUvQuad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "quad";
  mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  mesh->normals.assign(4, Vec3(0, 0, -1));
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// A UV sphere of `slices` x `stacks`, radius `radius`, centred at the origin: u runs with the
// longitude (a seam of doubled vertices at u = 0 and 1), v from the south pole (0) to the north
// pole (1). It has 2 x slices x (stacks - 1) triangles, none degenerate, facing outward.
inline std::shared_ptr<Mesh> MakeUvSphere(int slices, int stacks, float radius = 1.0f) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "sphere";
  for (int i = 0; i <= stacks; ++i) {
    const double phi = std::numbers::pi * i / stacks;
    for (int j = 0; j <= slices; ++j) {
      const double theta = 2.0 * std::numbers::pi * j / slices;
      mesh->positions.push_back({static_cast<float>(radius * std::sin(phi) * std::cos(theta)),
                                 static_cast<float>(-radius * std::cos(phi)),
                                 static_cast<float>(radius * std::sin(phi) * std::sin(theta))});
      mesh->uvs.push_back({static_cast<float>(j) / slices, static_cast<float>(i) / stacks});
    }
  }
  const uint32_t row = static_cast<uint32_t>(slices + 1);
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      const uint32_t a = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
      const uint32_t b = a + 1;
      const uint32_t c = a + row;
      const uint32_t d = c + 1;
      // The pole rows keep only the triangle that does not collapse onto the pole.
      if (i != stacks - 1) mesh->indices.insert(mesh->indices.end(), {a, d, c});
      if (i != 0) mesh->indices.insert(mesh->indices.end(), {a, b, d});
    }
  }
  return mesh;
}

}  // namespace dabble::test
