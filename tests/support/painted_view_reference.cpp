/*
 * Measures how much of the marked paint on a mesh falls inside the camera's inset screen
 * rectangle. Each triangle is rasterised in texture space, and each marked texel found there is
 * carried to its point on the surface, then to the world and the screen. The result is shown /
 * found, so marked texels that no triangle covers have no weight, and with none found there is no
 * share at all.
 */
#include "tests/support/painted_view_reference.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace dabble {

std::optional<float> PaintedShareInViewReference(const MeshRenderer& renderer, int size,
                                                 std::span<const uint8_t> texels,
                                                 const Camera& camera, float inset,
                                                 bool facingOnly) {
  const Mesh* mesh = renderer.mesh.get();
  if (!mesh || size <= 0 || texels.size() != static_cast<size_t>(size) * size ||
      mesh->uvs.size() != mesh->positions.size()) {
    return std::nullopt;
  }
  const glm::mat4 toWorld = renderer.GetTransform().LocalToWorld();
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
  // normals stay unnormalised, since only the sign of the dot product is used.
  const glm::mat3 toWorldNormal = glm::transpose(glm::inverse(glm::mat3(toWorld)));
  const bool withNormals = facingOnly && mesh->normals.size() == mesh->positions.size();
  const glm::vec3 eye = camera.GetTransform().Position();
  const Screen& screen = camera.GetScene().GetScreen();
  // An inset of 0.1 on a 1000 pixel wide screen accepts x from 100 to 900.
  const glm::vec2 lo(screen.width * inset, screen.height * inset);
  const glm::vec2 hi(screen.width * (1.0f - inset), screen.height * (1.0f - inset));
  std::vector<bool> placed(texels.size(), false);  // a texel two triangles share counts once
  int found = 0, shown = 0;
  const float n = static_cast<float>(size);
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const uint32_t ia = mesh->indices[t], ib = mesh->indices[t + 1], ic = mesh->indices[t + 2];
    const glm::vec2 a = mesh->uvs[ia] * n, b = mesh->uvs[ib] * n, c = mesh->uvs[ic] * n;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Triangles without area in the texture are skipped, as the weights below divide by it.
    if (std::fabs(area) < 1e-12f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const size_t i = static_cast<size_t>(y) * size + x;
        if (!texels[i] || placed[i]) continue;
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        // Barycentric weights of the texel's centre. Dividing by the signed area makes them
        // positive inside for either winding, and a weight of 0 still counts, so centres on an
        // edge belong to the triangle.
        const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
        const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
        const float wa = 1.0f - wb - wc;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
        // Claimed before the facing test: if the first triangle to cover a texel faces away, a
        // later one sharing it cannot count it.
        placed[i] = true;
        const glm::vec3 local =
            mesh->positions[ia] * wa + mesh->positions[ib] * wb + mesh->positions[ic] * wc;
        const glm::vec3 world(toWorld * glm::vec4(local, 1.0f));
        if (withNormals) {
          const glm::vec3 normal =
              toWorldNormal *
              (mesh->normals[ia] * wa + mesh->normals[ib] * wb + mesh->normals[ic] * wc);
          // A texel facing away leaves both counts, whereas one off screen or behind the camera
          // still adds to found and lowers the share.
          if (glm::dot(normal, eye - world) <= 0.0f) continue;
        }
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        ++found;
        if (s.z > 0.0f && s.x >= lo.x && s.x <= hi.x && s.y >= lo.y && s.y <= hi.y) ++shown;
      }
    }
  }
  if (found == 0) return std::nullopt;
  return static_cast<float>(shown) / static_cast<float>(found);
}

}  // namespace dabble
