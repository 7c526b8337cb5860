#pragma once
// A closed box for the casting and painting tests: x and y in -1..1, z in 0..depth, so its
// front face (facing -Z) covers the fixture's quad. The front face maps to the lower half of the
// texture, (x, y) to ((x + 1) / 2, (y + 1) / 4); every other face maps to the upper half, so
// paint that reaches the upper half went through the body.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"

namespace dabble::test {

inline std::shared_ptr<Mesh> MakeClosedBox(float depth = 1.0f) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "box";
  // Each face: its outward normal and two axes spanning it.
  struct Face {
    Vec3 normal, right, up;
  };
  const Face faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  const Vec3 centre(0, 0, depth / 2);
  const Vec3 half(1, 1, depth / 2);
  for (const Face& f : faces) {
    const auto base = static_cast<uint32_t>(mesh->positions.size());
    const bool front = f.normal.z < 0;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const Vec3 p = centre + (f.normal + f.right * corner.x + f.up * corner.y) * half;
      mesh->positions.push_back(p);
      mesh->normals.push_back(f.normal);
      mesh->uvs.push_back(front ? Vec2((p.x + 1) / 2, (p.y + 1) / 4)
                                : Vec2((corner.x + 1) / 2, 0.5f + (corner.y + 1) / 4 * 0.99f));
    }
    // The engine's builder winds each triangle so that its front faces the vertex normals.
    AddTriangle(*mesh, base, base + 1, base + 2);
    AddTriangle(*mesh, base, base + 2, base + 3);
  }
  return mesh;
}

}  // namespace dabble::test
