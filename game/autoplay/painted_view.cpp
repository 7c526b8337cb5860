#include "game/autoplay/painted_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace dabble {
namespace {

// A triangle whose corners all project this many pixels inside (or outside) the view's bounds,
// and lie this far in front of the camera, has every point of it on that side, however its
// texels' places round: the rounding is thousands of times smaller.
constexpr float kSureMargin = 1.0f;
constexpr float kSureDepth = 0.1f;

enum class Side { kIn, kOut, kEach };

struct ViewBounds {
  glm::vec2 lo, hi;
  bool Holds(const glm::vec3& s) const {
    return s.z > 0.0f && s.x >= lo.x && s.x <= hi.x && s.y >= lo.y && s.y <= hi.y;
  }
};

// Where the triangle of the three projected corners lies for certain; kEach: look at each texel.
Side SureSide(const glm::vec3 (&s)[3], const ViewBounds& view) {
  for (const glm::vec3& p : s) {
    if (!(p.z > kSureDepth)) return Side::kEach;
  }
  const auto all = [&s](auto&& test) { return test(s[0]) && test(s[1]) && test(s[2]); };
  const float m = kSureMargin;
  if (all([&](const glm::vec3& p) {
        return p.x >= view.lo.x + m && p.x <= view.hi.x - m && p.y >= view.lo.y + m &&
               p.y <= view.hi.y - m;
      })) {
    return Side::kIn;
  }
  if (all([&](const glm::vec3& p) { return p.x < view.lo.x - m; }) ||
      all([&](const glm::vec3& p) { return p.x > view.hi.x + m; }) ||
      all([&](const glm::vec3& p) { return p.y < view.lo.y - m; }) ||
      all([&](const glm::vec3& p) { return p.y > view.hi.y + m; })) {
    return Side::kOut;
  }
  return Side::kEach;
}

// Whether every point of a triangle faces the eye. The facing of a point is the dot of its
// normal and the way to the eye, both linear in the point's weights, so it is a weighted mean
// of the nine dots of each corner's normal with each corner's way to the eye: all of these well
// above zero (or below) settle it, however the texels' values round.
Side SureFacing(const glm::vec3 (&normals)[3], const glm::vec3 (&toEye)[3]) {
  float lowest = INFINITY, highest = -INFINITY, scale = 0.0f;
  for (const glm::vec3& n : normals) {
    for (const glm::vec3& d : toEye) {
      const float dot = glm::dot(n, d);
      lowest = std::min(lowest, dot);
      highest = std::max(highest, dot);
      scale = std::max(scale, glm::length(n) * glm::length(d));
    }
  }
  const float margin = scale * 1e-3f;
  if (lowest > margin) return Side::kIn;
  if (highest < -margin) return Side::kOut;
  return Side::kEach;
}

}  // namespace

MeshView MeshView::Of(const MeshRenderer& renderer, const Camera& camera) {
  const Screen& screen = camera.GetScene().GetScreen();
  return {renderer.GetTransform().LocalToWorld(), camera.GetTransform().Position(),
          camera.Projection(), screen.width, screen.height};
}

std::optional<float> PaintedShareInView(const Mesh& mesh, const MeshView& placed, int size,
                                        std::span<const uint8_t> texels, float inset,
                                        bool facingOnly) {
  if (size <= 0 || texels.size() != static_cast<size_t>(size) * size ||
      mesh.uvs.size() != mesh.positions.size()) {
    return std::nullopt;
  }
  const glm::mat4& toWorld = placed.toWorld;
  const glm::mat3 toWorldNormal = glm::transpose(glm::inverse(glm::mat3(toWorld)));
  const bool withNormals = facingOnly && mesh.normals.size() == mesh.positions.size();
  const glm::vec3 eye = placed.eye;
  const ScreenProjection& projection = placed.projection;
  const ViewBounds view{{placed.width * inset, placed.height * inset},
                        {placed.width * (1.0f - inset), placed.height * (1.0f - inset)}};
  // Marked and not yet placed: a texel two triangles share counts once.
  std::vector<uint8_t> open(texels.begin(), texels.end());
  int found = 0, shown = 0;
  const float n = static_cast<float>(size);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    const glm::vec2 a = mesh.uvs[ia] * n, b = mesh.uvs[ib] * n, c = mesh.uvs[ic] * n;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < 1e-12f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const glm::vec3& pa = mesh.positions[ia];
    const glm::vec3& pb = mesh.positions[ib];
    const glm::vec3& pc = mesh.positions[ic];
    const glm::vec3 worldCorners[3] = {glm::vec3(toWorld * glm::vec4(pa, 1.0f)),
                                       glm::vec3(toWorld * glm::vec4(pb, 1.0f)),
                                       glm::vec3(toWorld * glm::vec4(pc, 1.0f))};
    const glm::vec3 corners[3] = {projection.WorldToScreenPoint(worldCorners[0]),
                                  projection.WorldToScreenPoint(worldCorners[1]),
                                  projection.WorldToScreenPoint(worldCorners[2])};
    const Side side = SureSide(corners, view);
    Side facing = Side::kIn;
    if (withNormals) {
      const glm::vec3 normals[3] = {toWorldNormal * mesh.normals[ia],
                                    toWorldNormal * mesh.normals[ib],
                                    toWorldNormal * mesh.normals[ic]};
      const glm::vec3 toEye[3] = {eye - worldCorners[0], eye - worldCorners[1],
                                  eye - worldCorners[2]};
      facing = SureFacing(normals, toEye);
    }
    for (int y = y0; y <= y1; ++y) {
      uint8_t* row = open.data() + static_cast<size_t>(y) * size;
      for (int x = x0; x <= x1; ++x) {
        // Most of a box is unmarked or placed already: eight texels at a time past those.
        uint64_t eight;
        while (x + 8 <= x1 + 1 && (std::memcpy(&eight, row + x, 8), eight == 0)) x += 8;
        if (x > x1) break;
        if (!row[x]) continue;
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
        const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
        const float wa = 1.0f - wb - wc;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
        row[x] = 0;
        if (facing == Side::kOut) continue;
        if (facing == Side::kIn && side != Side::kEach) {
          ++found;
          shown += side == Side::kIn;
          continue;
        }
        const glm::vec3 world(toWorld * glm::vec4(pa * wa + pb * wb + pc * wc, 1.0f));
        if (facing == Side::kEach) {
          const glm::vec3 normal = toWorldNormal * (mesh.normals[ia] * wa + mesh.normals[ib] * wb +
                                                    mesh.normals[ic] * wc);
          if (glm::dot(normal, eye - world) <= 0.0f) continue;
        }
        ++found;
        if (side == Side::kEach ? view.Holds(projection.WorldToScreenPoint(world))
                                : side == Side::kIn) {
          ++shown;
        }
      }
    }
  }
  if (found == 0) return std::nullopt;
  return static_cast<float>(shown) / static_cast<float>(found);
}

}  // namespace dabble
