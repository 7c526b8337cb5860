#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/physics/mesh_geometry_cache.h"
#include "engine/physics/mesh_skinning.h"
#include "engine/physics/mesh_winding.h"
#include "engine/physics/ray_triangle.h"

namespace dabble {

struct MeshCollider::Nearest {
  bool found = false;
  TriangleHit hit{};
  uint32_t triangle = 0;
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Reflect(Reflector& r) {
  r.Field("sharedMesh", sharedMesh_);
  r.Field("twoSided", twoSided);
}

void MeshCollider::Validate(ValidationReport& report) const {
  if (!sharedMesh_) return;
  const std::string problem = MeshProblem(*sharedMesh_);
  if (!problem.empty()) {
    report.Error(*this, "sharedMesh", problem);
    return;
  }
  if (twoSided) return;
  const std::string winding = WindingProblem(*sharedMesh_);
  if (!winding.empty()) report.Warning(*this, "sharedMesh", winding);
}

std::string MeshCollider::MeshProblem(const Mesh& mesh) {
  if (mesh.indices.size() % 3 != 0) return "index count is not a multiple of 3";
  // Bullet's compressed tree keeps a triangle index in 21 bits.
  if (mesh.TriangleCount() > (size_t{1} << (31 - MAX_NUM_PARTS_IN_BITS))) {
    return "more triangles than a collision tree holds";
  }
  if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.positions.size()) {
    return "UVs must come one per position";
  }
  for (uint32_t index : mesh.indices) {
    if (index >= mesh.positions.size()) return "an index is past the positions";
  }
  for (const Vec3& p : mesh.positions) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      return "a position is not finite";
    }
  }
  return {};
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  std::shared_ptr<const MeshGeometry> geometry = Build(sharedMesh_);
  GetScene().Service<MeshGeometryCache>().Add(geometry);
  Install(std::move(geometry));
}

void MeshCollider::SetSharedGeometry(std::shared_ptr<const MeshGeometry> geometry) {
  sharedMesh_ = geometry ? geometry->SharedMesh() : nullptr;
  GetScene().Service<MeshGeometryCache>().Add(geometry);
  Install(std::move(geometry));
}

bool MeshCollider::Bake(std::shared_ptr<const Mesh> mesh,
                        std::span<const glm::mat4> boneLocalToWorld) {
  if (!mesh) return false;
  std::string problem = MeshProblem(*mesh);
  std::vector<Vec3> posed;
  if (problem.empty()) {
    problem = SkinPositions(*mesh, boneLocalToWorld, GetTransform().WorldToLocal(), posed);
  }
  for (const Vec3& p : posed) {
    if (!problem.empty()) break;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      problem = "the posed positions are not finite";
    }
  }
  if (!problem.empty()) {
    GetScene().GetLog().Error(Owner().Path() + ": MeshCollider.Bake: " + problem);
    return false;
  }
  sharedMesh_ = mesh;
  Install(MeshGeometry::Posed(std::move(mesh), std::move(posed)));
  return true;
}

const std::vector<Vec3>& MeshCollider::Positions() const {
  static const std::vector<Vec3> kNone;
  return geometry_ ? geometry_->Positions() : kNone;
}

void MeshCollider::PrepareGeometry() {
  // A copy receives the shared mesh as a setting, without SetSharedMesh.
  if (!sharedMesh_ || (geometry_ && geometry_->SharedMesh() == sharedMesh_)) return;
  MeshGeometryCache& cache = GetScene().Service<MeshGeometryCache>();
  std::shared_ptr<const MeshGeometry> geometry = cache.Find(*sharedMesh_);
  if (!geometry) {
    geometry = Build(sharedMesh_);
    cache.Add(geometry);
  }
  Install(std::move(geometry));
}

std::shared_ptr<const MeshGeometry> MeshCollider::Build(std::shared_ptr<const Mesh> mesh) {
  if (!mesh) return nullptr;
  const std::string name = mesh->name;
  std::string problem;
  std::shared_ptr<const MeshGeometry> geometry = MeshGeometry::Of(std::move(mesh), problem);
  if (!problem.empty()) {
    GetScene().GetLog().Error(Owner().Path() + ": MeshCollider mesh '" + name + "': " + problem);
  }
  return geometry;
}

void MeshCollider::Install(std::shared_ptr<const MeshGeometry> geometry) {
  // The old geometry stays alive until the world holds the new shape.
  auto old = std::move(geometry_);
  geometry_ = std::move(geometry);
  GeometryChanged();
}

btCollisionShape* MeshCollider::Shape() { return geometry_ ? geometry_->Shape() : nullptr; }

bool MeshCollider::LocalBounds(Vec3& min, Vec3& max) const {
  if (!geometry_) return false;
  min = geometry_->Min();
  max = geometry_->Max();
  return true;
}

void MeshCollider::TestTriangle(const Vec3& origin, const Vec3& direction, float maxDistance,
                                uint32_t triangle, Nearest& nearest) const {
  const uint32_t* corner = geometry_->GetMesh().indices.data() + 3 * static_cast<size_t>(triangle);
  const std::vector<Vec3>& p = geometry_->Positions();
  TriangleHit hit;
  if (!IntersectRayTriangle(origin, direction, p[corner[0]], p[corner[1]], p[corner[2]],
                            maxDistance, hit, twoSided)) {
    return;
  }
  // Nearest first; of equal distances the lower triangle index, whatever the visiting order.
  if (!nearest.found || hit.distance < nearest.hit.distance ||
      (hit.distance == nearest.hit.distance && triangle < nearest.triangle)) {
    nearest.found = true;
    nearest.hit = hit;
    nearest.triangle = triangle;
  }
}

LocalRayHit MeshCollider::Describe(const Nearest& nearest) const {
  const Mesh& mesh = geometry_->GetMesh();
  const uint32_t* corner = mesh.indices.data() + 3 * static_cast<size_t>(nearest.triangle);
  const std::vector<Vec3>& p = geometry_->Positions();
  LocalRayHit out;
  out.distance = nearest.hit.distance;
  out.normal = glm::cross(p[corner[2]] - p[corner[0]], p[corner[1]] - p[corner[0]]);
  out.triangleIndex = static_cast<int>(nearest.triangle);
  if (!mesh.uvs.empty()) {
    const float u = nearest.hit.u;
    const float v = nearest.hit.v;
    const float w = 1.0f - u - v;
    out.textureCoord = mesh.uvs[corner[0]] * w + mesh.uvs[corner[1]] * u + mesh.uvs[corner[2]] * v;
  }
  return out;
}

namespace {

// The ray in a form for box tests: per axis the reciprocal of the direction, or that the
// direction is zero there.
struct BoxRay {
  BoxRay(const Vec3& origin_, const Vec3& direction) : origin(origin_) {
    for (int i = 0; i < 3; ++i) {
      flat[i] = direction[i] == 0.0f;
      inverse[i] = flat[i] ? 0.0f : 1.0f / direction[i];
    }
  }
  // Whether the ray meets the box for some t in [0, limit]; `enter` is where it does first.
  bool Enters(const Vec3& min, const Vec3& max, float limit, float& enter) const {
    float low = 0.0f;
    float high = limit;
    for (int i = 0; i < 3; ++i) {
      if (flat[i]) {
        if (origin[i] < min[i] || origin[i] > max[i]) return false;
        continue;
      }
      float near = (min[i] - origin[i]) * inverse[i];
      float far = (max[i] - origin[i]) * inverse[i];
      if (near > far) std::swap(near, far);
      low = std::max(low, near);
      high = std::min(high, far);
    }
    enter = low;
    return low <= high;
  }
  Vec3 origin;
  Vec3 inverse;
  bool flat[3];
};

}  // namespace

std::optional<LocalRayHit> MeshCollider::CastLocal(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance) const {
  if (!geometry_) return std::nullopt;
  // Bullet builds the tree; the walk is ours so that it goes front to back and stops at the
  // nearest hit. Nodes are stored depth first: a node's left child follows it, and its right
  // child follows the left child's subtree. Node boxes are widened a little against rounding
  // in the box test; a box entered beyond the nearest hit so far holds nothing nearer.
  btOptimizedBvh& bvh = *geometry_->Shape()->getOptimizedBvh();
  const QuantizedNodeArray& nodes = bvh.getQuantizedNodeArray();
  const BoxRay ray(origin, direction);
  const Vec3 pad = (geometry_->Max() - geometry_->Min()) * 1e-5f + Vec3(1e-6f);
  auto enters = [&](int node, float limit, float& enter) {
    const btVector3 min = bvh.unQuantize(nodes[node].m_quantizedAabbMin);
    const btVector3 max = bvh.unQuantize(nodes[node].m_quantizedAabbMax);
    return ray.Enters(Vec3(min.x(), min.y(), min.z()) - pad, Vec3(max.x(), max.y(), max.z()) + pad,
                      limit, enter);
  };
  auto subtreeSize = [&](int node) {
    return nodes[node].isLeafNode() ? 1 : nodes[node].getEscapeIndex();
  };

  Nearest nearest;
  auto limit = [&] { return nearest.found ? nearest.hit.distance : maxDistance; };
  constexpr int kStackSize = 128;
  struct Pending {
    int node;
    float enter;
  };
  Pending stack[kStackSize];
  int depth = 0;
  float enter = 0.0f;
  int node = enters(0, maxDistance, enter) ? 0 : -1;
  while (node >= 0) {
    if (nodes[node].isLeafNode()) {
      TestTriangle(origin, direction, maxDistance,
                   static_cast<uint32_t>(nodes[node].getTriangleIndex()), nearest);
      node = -1;
    } else if (depth == kStackSize) {
      // Deeper than any tree Bullet balances; test the rest of this subtree leaf by leaf.
      const int end = node + subtreeSize(node);
      for (int i = node; i < end; ++i) {
        if (!nodes[i].isLeafNode()) continue;
        TestTriangle(origin, direction, maxDistance,
                     static_cast<uint32_t>(nodes[i].getTriangleIndex()), nearest);
      }
      node = -1;
    } else {
      const int left = node + 1;
      const int right = left + subtreeSize(left);
      float enterLeft = 0.0f;
      float enterRight = 0.0f;
      const bool hitLeft = enters(left, limit(), enterLeft);
      const bool hitRight = enters(right, limit(), enterRight);
      if (hitLeft && hitRight) {
        const bool leftFirst = enterLeft <= enterRight;
        stack[depth++] = leftFirst ? Pending{right, enterRight} : Pending{left, enterLeft};
        node = leftFirst ? left : right;
      } else {
        node = hitLeft ? left : (hitRight ? right : -1);
      }
    }
    while (node < 0 && depth > 0) {
      const Pending next = stack[--depth];
      if (next.enter <= limit()) node = next.node;
    }
  }
  if (!nearest.found) return std::nullopt;
  return Describe(nearest);
}

std::optional<LocalRayHit> MeshCollider::CastLocalPlain(const Vec3& origin, const Vec3& direction,
                                                        float maxDistance) const {
  if (!geometry_) return std::nullopt;
  Nearest nearest;
  const uint32_t count = static_cast<uint32_t>(geometry_->GetMesh().TriangleCount());
  for (uint32_t triangle = 0; triangle < count; ++triangle) {
    TestTriangle(origin, direction, maxDistance, triangle, nearest);
  }
  if (!nearest.found) return std::nullopt;
  return Describe(nearest);
}

}  // namespace dabble
