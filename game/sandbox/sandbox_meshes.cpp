/*
 * Generates the sandbox's meshes: a figure body made by turning an outline around the Y axis, plus
 * ellipsoids and tapered tubes. The outline is a spline through a few keys, sampled once into a
 * table that also records the length along it, so that v advances evenly over the surface. The
 * body mesh and the point lookups read the same table, which keeps parts placed with
 * FigureFrontPoint on the rendered surface.
 */
#include "game/sandbox/sandbox_meshes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/mesh_shapes.h"

namespace dabble {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The outline as (height, radius) keys, bottom to top: a round-bottomed body, a slight neck
// and a big round head.
constexpr std::array<std::array<float, 2>, 14> kOutline{{
    {0.00f, 0.00f},
    {0.04f, 0.30f},
    {0.16f, 0.50f},
    {0.40f, 0.60f},
    {0.70f, 0.61f},
    {0.98f, 0.55f},
    {1.16f, 0.47f},
    {1.30f, 0.49f},
    {1.52f, 0.57f},
    {1.74f, 0.55f},
    {1.92f, 0.45f},
    {2.04f, 0.28f},
    {2.10f, 0.10f},
    {2.11f, 0.00f},
}};

// Cubic curve between p1 (t = 0) and p2 (t = 1); p0 and p3 only shape the slopes, so the outline
// passes exactly through its keys.
float CatmullRom(float p0, float p1, float p2, float p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Outline point at parameter s in 0..1 (uniform over the key segments).
Vec2 OutlineAt(float s) {
  const int last = static_cast<int>(kOutline.size()) - 1;
  const float f = s * static_cast<float>(last);
  int i = static_cast<int>(f);
  // At s = 1, f is 13 and would start a segment past the last key. Stepping back to segment 12
  // gives t = 1, which lands on that key.
  if (i >= last) i = last - 1;
  const float t = f - static_cast<float>(i);
  auto key = [&](int k) {
    // The first and last segments lack an outer neighbour (index -1 or 14), so the end key is
    // repeated in its place.
    return kOutline[static_cast<size_t>(k < 0 ? 0 : (k > last ? last : k))];
  };
  const auto a = key(i - 1), b = key(i), c = key(i + 1), d = key(i + 2);
  const float y = CatmullRom(a[0], b[0], c[0], d[0], t);
  const float r = CatmullRom(a[1], b[1], c[1], d[1], t);
  // A spline can overshoot its keys, and a negative radius would turn the surface inside out, so
  // it is held at 0.
  return {r < 0.0f ? 0.0f : r, y};
}

// The outline sampled finely, with the length along it, so that v can follow the length.
struct OutlineTable {
  // Number of steps, not of points: the vectors hold 2049 entries so that both ends are included.
  static constexpr int kSamples = 2048;
  std::vector<Vec2> samples;  // (radius, height)
  std::vector<float> length;
  float total = 0;

  OutlineTable() : samples(kSamples + 1), length(kSamples + 1, 0.0f) {
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = OutlineAt(static_cast<float>(i) / kSamples);
      // Sums straight chords between neighbours, which at this sampling closely follows the
      // curve's true length.
      if (i > 0) length[i] = length[i - 1] + glm::length(samples[i] - samples[i - 1]);
    }
    total = length.back();
  }

  // Point and unit tangent (upward along the outline) at share v of the length.
  void At(float v, Vec2& point, Vec2& tangent) const {
    const float target = total * v;
    size_t k = 0;
    size_t hi = samples.size() - 1;
    while (k + 1 < hi) {  // the last sample k with length[k] <= target
      const size_t mid = (k + hi) / 2;
      (length[mid] <= target ? k : hi) = mid;
    }
    // The search never lets k reach the last index, so k + 1 is valid even at v = 1, where k is
    // 2047 and t comes out as 1.
    const size_t k1 = k + 1;
    const float span = length[k1] - length[k];
    // Two samples at the same length would divide by zero; the first is used then.
    const float t = span > 0.0f ? (target - length[k]) / span : 0.0f;
    point = samples[k] + (samples[k1] - samples[k]) * t;
    tangent = glm::normalize(samples[k1] - samples[k]);
  }
};

// Built on the first call and constant afterwards; C++ makes that first initialisation safe across
// threads.
const OutlineTable& Outline() {
  static const OutlineTable table;
  return table;
}

// Turns an outline point (radius, height) around Y. u = 0.75 gives +X, and u = 0 and u = 1 meet at
// +Z, which puts the texture seam at the figure's back.
Vec3 AroundY(Vec2 outlinePoint, float u) {
  // u = 0.5 faces -Z (the viewer).
  const float azimuth = (u - 0.5f) * 2.0f * kPi;
  return {outlinePoint.x * std::sin(azimuth), outlinePoint.y, -outlinePoint.x * std::cos(azimuth)};
}

}  // namespace

// Takes the same UV as the body mesh's vertices, so it gives the place in the figure's space that
// a texel covers, up to the flatness of the triangles.
Vec3 FigureBodyPoint(Vec2 uv) {
  Vec2 point, tangent;
  Outline().At(uv.y, point, tangent);
  return AroundY(point, uv.x);
}

Vec3 FigureFrontPoint(float x, float y) {
  // Height grows with v along the front meridian: bisect for y.
  float lo = 0.0f, hi = 1.0f;
  // 32 halvings shrink the interval to the limit of float precision. A y above or below the body
  // converges to the nearer pole, where the radius is about 0.
  for (int i = 0; i < 32; ++i) {
    const float mid = 0.5f * (lo + hi);
    (FigureBodyPoint({0.5f, mid}).y < y ? lo : hi) = mid;
  }
  // Points on the front meridian have z = -radius, hence the sign.
  const float radius = -FigureBodyPoint({0.5f, 0.5f * (lo + hi)}).z;
  // Holding x within the radius keeps the square root's argument from going negative. At y = 1.52
  // the radius is 0.57: x = 0.19 gives z of about -0.54, while x = 0.8 is pulled in to 0.57 with z
  // = 0.
  const float side = std::fabs(x) < radius ? x : std::copysign(radius, x);
  return {side, y, -std::sqrt(radius * radius - side * side)};
}

std::shared_ptr<Mesh> MakeFigureBodyMesh() {
  constexpr int kRings = 96, kSegments = 128;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "SandboxFigureBody";
  for (int r = 0; r <= kRings; ++r) {
    const float v = static_cast<float>(r) / kRings;
    Vec2 point, tangent;
    Outline().At(v, point, tangent);
    // Outward normal in the (radius, height) plane.
    const Vec2 outward(tangent.y, -tangent.x);
    // One vertex more than there are segments: the first and last share a position but carry u = 0
    // and u = 1, so the texture does not run backwards across the seam. Rows are 129 vertices long
    // and stored bottom to top, the layout the grid triangles are built on.
    for (int s = 0; s <= kSegments; ++s) {
      const float u = static_cast<float>(s) / kSegments;
      mesh->positions.push_back(AroundY(point, u));
      Vec3 normal = AroundY(outward, u);
      // At the poles the whole ring collapses to a point, so its vertices share one vertical
      // normal instead of fanning out around it.
      if (r == 0) normal = {0, -1, 0};
      if (r == kRings) normal = {0, 1, 0};
      mesh->normals.push_back(glm::normalize(normal));
      mesh->uvs.push_back({u, v});
    }
  }
  AddGridTriangles(*mesh, 0, kRings, kSegments, true);
  return mesh;
}

std::shared_ptr<Mesh> MakeEllipsoidMesh(Vec3 radii, int rings, int segments) {
  return MakeEllipsoid("SandboxEllipsoid", radii, rings, segments);
}

// A tube along +Z with radius r0 at z = 0 and r1 at z = length, closed at each end whose radius is
// above 0. `length` must not be 0, since the taper is divided by it.
std::shared_ptr<Mesh> MakeTubeMesh(float r0, float r1, float length, int segments) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "SandboxTube";
  // Side normals lean by the taper.
  const float lean = (r0 - r1) / length;
  for (int end = 0; end < 2; ++end) {
    const float z = end ? length : 0.0f;
    const float radius = end ? r1 : r0;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = u * 2.0f * kPi;
      mesh->positions.push_back({radius * std::cos(a), radius * std::sin(a), z});
      mesh->normals.push_back(glm::normalize(Vec3(std::cos(a), std::sin(a), lean)));
      mesh->uvs.push_back({u, static_cast<float>(end)});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    AddTriangle(*mesh, s, s + 1, row + s + 1);
    // When r1 is 0 the far ring is a single point and this triangle would have no area.
    if (r1 > 0.0f) AddTriangle(*mesh, s, row + s + 1, row + s);
  }
  // Caps.
  for (int end = 0; end < 2; ++end) {
    const float radius = end ? r1 : r0;
    if (radius <= 0.0f) continue;
    const float z = end ? length : 0.0f;
    // The caps have their own vertices because their normals run along the axis; sharing the
    // side's vertices would shade the rim as if it were rounded.
    const Vec3 normal(0, 0, end ? 1.0f : -1.0f);
    // Read before the push, so it is the centre's own index; the rim follows from centre + 1.
    const auto centre = static_cast<uint32_t>(mesh->positions.size());
    mesh->positions.push_back({0, 0, z});
    mesh->normals.push_back(normal);
    mesh->uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
      mesh->positions.push_back({radius * std::cos(a), radius * std::sin(a), z});
      mesh->normals.push_back(normal);
      mesh->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      AddTriangle(*mesh, centre, centre + 1 + s, centre + 2 + s);
    }
  }
  return mesh;
}

}  // namespace dabble
