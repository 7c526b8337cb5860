#include "tools/character_export/builders/body_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/render/mesh_shapes.h"

namespace dabble {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Share of the full radius at distance d from a rounded end of length cap: a quarter circle.
float CapShape(float d, float cap) {
  if (cap <= 0.0f || d >= cap) return 1.0f;
  const float x = 1.0f - std::max(d, 0.0f) / cap;
  return std::sqrt(std::max(0.0f, 1.0f - x * x));
}

}  // namespace

Vec2 SuperellipseDirection(float angle, float n) {
  // Walked by the polar angle of the point, not the usual power parameter: that one crowds a
  // squarish cut's flat sides into a few texels next to the axes.
  const float exponent = n > 0.0f ? n : 2.0f;
  const float s = std::sin(angle), c = std::cos(angle);
  const float radius = std::pow(std::pow(std::fabs(s), exponent) + std::pow(std::fabs(c), exponent),
                                -1.0f / exponent);
  return {s * radius, c * radius};
}

Vec3 RevolvedBody::Point(Vec2 uv) const {
  Vec3 point, tangent;
  outline.At(uv.y, point, tangent);
  const float radius = std::max(point.x, 0.0f) * (relief ? relief(uv, point.y) : 1.0f);
  const Vec2 d = SuperellipseDirection((uv.x - 0.5f) * 2.0f * kPi, exponent);
  return {radius * scale.x * d.x, point.y, -radius * scale.y * d.y};
}

Vec3 SweptBody::Point(Vec2 uv) const {
  Vec3 centre, tangent;
  spine.At(uv.y, centre, tangent);
  const Vec3 up = glm::normalize(glm::cross(side, tangent));
  const Vec3 r = radii.At(uv.y);
  const float along = uv.y * spine.Length();
  const float round = std::min(CapShape(along, caps.x), CapShape(spine.Length() - along, caps.y));
  const Vec2 d = SuperellipseDirection((uv.x - 0.5f) * 2.0f * kPi, r.z);
  // Past a cap's length the centre keeps going along the tangent so the end is a dome.
  return centre + up * (r.x * round * d.x) - side * (r.y * round * d.y);
}

std::shared_ptr<Mesh> BuildSurfaceMesh(std::string name, const SurfaceFunction& surface, int rows,
                                       int columns) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  constexpr float h = 1.0e-3f;
  for (int r = 0; r <= rows; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rows);
    const float v0 = std::max(0.0f, v - h), v1 = std::min(1.0f, v + h);
    for (int s = 0; s <= columns; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(columns);
      const Vec3 p = surface({u, v});
      const Vec3 du =
          surface({std::fmod(u + h, 1.0f), v}) - surface({std::fmod(u + 1.0f - h, 1.0f), v});
      const Vec3 dv = surface({u, v1}) - surface({u, v0});
      const Vec3 n = glm::cross(du, dv);
      const float length = glm::length(n);
      mesh->positions.push_back(p);
      mesh->normals.push_back(length > 1e-12f ? n / length : Vec3(0.0f));
      mesh->uvs.push_back({u, v});
    }
  }
  // At the poles the normal is the mean of the next ring's.
  const auto row = static_cast<size_t>(columns + 1);
  for (const int r : {0, rows}) {
    const int next = r == 0 ? 1 : rows - 1;
    Vec3 sum(0.0f);
    for (size_t s = 0; s < row; ++s) sum += mesh->normals[static_cast<size_t>(next) * row + s];
    const float length = glm::length(sum);
    for (size_t s = 0; s < row; ++s) {
      Vec3& n = mesh->normals[static_cast<size_t>(r) * row + s];
      if (glm::length(n) < 0.5f) n = length > 1e-12f ? sum / length : Vec3(0, r == 0 ? -1 : 1, 0);
    }
  }
  // Any other vertex where the surface pinches takes its row neighbour's normal.
  for (size_t i = 0; i < mesh->normals.size(); ++i) {
    if (glm::length(mesh->normals[i]) < 0.5f)
      mesh->normals[i] = mesh->normals[i % row == 0 ? i + 1 : i - 1];
  }
  // The seam's two columns share their normal so the light shows no crease there.
  for (int r = 0; r <= rows; ++r) {
    const size_t a = static_cast<size_t>(r) * row, b = a + row - 1;
    const Vec3 n = glm::normalize(mesh->normals[a] + mesh->normals[b]);
    mesh->normals[a] = mesh->normals[b] = n;
  }
  // Normals from the cross product face out or in depending on the parameterisation's
  // handedness: the volume the surface encloses tells which.
  double volume = 0.0;
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s < columns; ++s) {
      const size_t a = static_cast<size_t>(r) * row + static_cast<size_t>(s);
      const Vec3 pa = mesh->positions[a], pb = mesh->positions[a + 1],
                 pc = mesh->positions[a + row], pd = mesh->positions[a + row + 1];
      // Quad (a, b, d, c) in parameter order: its area vector is along du x dv.
      volume += glm::dot(glm::dvec3(pa), glm::cross(glm::dvec3(pb - pa), glm::dvec3(pd - pa)));
      volume += glm::dot(glm::dvec3(pa), glm::cross(glm::dvec3(pd - pa), glm::dvec3(pc - pa)));
    }
  }
  if (volume < 0.0) {
    for (Vec3& n : mesh->normals) n = -n;
  }
  AddGridTriangles(*mesh, 0, rows, columns, true);
  return mesh;
}

}  // namespace dabble
