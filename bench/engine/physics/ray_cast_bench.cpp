// One ray cast against a 20,000-triangle UV sphere through the collision world, beside the
// plain loop over every triangle (Moller-Trumbore) on the same rays.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "tests/support/test_meshes.h"

namespace dabble {
namespace {

struct SphereScene {
  SphereScene() {
    scene.GetLog().ClearSinks();
    mesh = test::MakeUvSphere(100, 101);  // 2 x 100 x 100 = 20,000 triangles
    collider = &scene.CreateObject("sphere").AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    // Rays from a shell of radius 3 toward points inside the sphere: every one hits.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    while (rays.size() < 1024) {
      const Vec3 from(unit(random), unit(random), unit(random));
      const Vec3 to(unit(random), unit(random), unit(random));
      if (glm::length(from) < 0.1f || glm::length(to) > 1.0f) continue;
      rays.push_back(Ray(glm::normalize(from) * 3.0f, to * 0.9f - glm::normalize(from) * 3.0f));
    }
  }
  Scene scene;
  std::shared_ptr<Mesh> mesh;
  MeshCollider* collider;
  std::vector<Ray> rays;
};

SphereScene& Shared() {
  static SphereScene shared;
  return shared;
}

void BM_CastRay(benchmark::State& state) {
  SphereScene& s = Shared();
  Physics& physics = s.scene.Service<Physics>();
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const auto hit = physics.CastRay(s.rays[i++ & 1023], 100.0f);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  if (hits != state.iterations()) state.SkipWithError("a ray missed");
  state.counters["triangles"] = static_cast<double>(s.mesh->TriangleCount());
}
BENCHMARK(BM_CastRay);

// The tree walk alone, without the world's broadphase and sync.
void BM_ColliderCastLocal(benchmark::State& state) {
  SphereScene& s = Shared();
  size_t i = 0;
  for (auto _ : state) {
    const Ray& ray = s.rays[i++ & 1023];
    benchmark::DoNotOptimize(s.collider->CastLocal(ray.origin, ray.direction, 100.0f));
  }
}
BENCHMARK(BM_ColliderCastLocal);

void BM_BruteForceAllTriangles(benchmark::State& state) {
  SphereScene& s = Shared();
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const Ray& ray = s.rays[i++ & 1023];
    // The collider sits at the origin unscaled: local and world space agree.
    const auto hit = s.collider->CastLocalPlain(ray.origin, ray.direction, 100.0f);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  if (hits != state.iterations()) state.SkipWithError("a ray missed");
  state.counters["triangles"] = static_cast<double>(s.mesh->TriangleCount());
}
BENCHMARK(BM_BruteForceAllTriangles);

}  // namespace
}  // namespace dabble
