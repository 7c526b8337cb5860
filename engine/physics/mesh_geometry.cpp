#include "engine/physics/mesh_geometry.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/mesh_collider.h"

namespace dabble {

std::shared_ptr<const MeshGeometry> MeshGeometry::Of(std::shared_ptr<const Mesh> mesh,
                                                     std::string& problem) {
  problem.clear();
  if (!mesh || mesh->TriangleCount() == 0) return nullptr;
  problem = MeshCollider::MeshProblem(*mesh);
  if (!problem.empty()) return nullptr;
  std::vector<Vec3> positions = mesh->positions;
  return std::shared_ptr<const MeshGeometry>(
      new MeshGeometry(std::move(mesh), std::move(positions), false));
}

std::shared_ptr<const MeshGeometry> MeshGeometry::Posed(std::shared_ptr<const Mesh> mesh,
                                                        std::vector<Vec3> positions) {
  if (!mesh || mesh->TriangleCount() == 0) return nullptr;
  return std::shared_ptr<const MeshGeometry>(
      new MeshGeometry(std::move(mesh), std::move(positions), true));
}

MeshGeometry::MeshGeometry(std::shared_ptr<const Mesh> mesh, std::vector<Vec3> positions,
                           bool posed)
    : mesh_(std::move(mesh)),
      positions_(std::move(positions)),
      revision_(mesh_->revision),
      posed_(posed) {
  min_ = max_ = positions_[mesh_->indices[0]];
  for (uint32_t index : mesh_->indices) {
    min_ = glm::min(min_, positions_[index]);
    max_ = glm::max(max_, positions_[index]);
  }
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(mesh_->TriangleCount());
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(uint32_t);
  part.m_numVertices = static_cast<int>(positions_.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions_.data());
  part.m_vertexStride = sizeof(Vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  vertices_ = std::make_unique<btTriangleIndexVertexArray>();
  vertices_->addIndexedMesh(part, PHY_INTEGER);
  shape_ = std::make_unique<btBvhTriangleMeshShape>(vertices_.get(), true);
}

MeshGeometry::~MeshGeometry() = default;

namespace {

// The nearest hit so far of one ray.
struct Nearest {
  Nearest(const MeshGeometry& geometry, const Vec3& rayOrigin, const Vec3& rayDirection,
          float rayLength, bool bothFaces)
      : indices(geometry.GetMesh().indices.data()),
        positions(geometry.Positions().data()),
        origin(rayOrigin),
        direction(rayDirection),
        maxDistance(rayLength),
        twoSided(bothFaces) {}

  void Test(uint32_t triangle) {
    const uint32_t* corner = indices + 3 * static_cast<size_t>(triangle);
    TriangleHit hit;
    if (!IntersectRayTriangle(origin, direction, positions[corner[0]], positions[corner[1]],
                              positions[corner[2]], maxDistance, hit, twoSided)) {
      return;
    }
    // Nearest first; of equal distances the lower triangle index, whatever the visiting order.
    if (!best || hit.distance < best->hit.distance ||
        (hit.distance == best->hit.distance && triangle < best->triangle)) {
      best = GeometryHit{triangle, hit};
    }
  }

  const uint32_t* indices;
  const Vec3* positions;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  bool twoSided;
  std::optional<GeometryHit> best;
};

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

std::optional<GeometryHit> MeshGeometry::Cast(const Vec3& origin, const Vec3& direction,
                                              float maxDistance, bool twoSided) const {
  // Bullet builds the tree; the walk is ours so that it goes front to back and stops at the
  // nearest hit. Nodes are stored depth first: a node's left child follows it, and its right
  // child follows the left child's subtree. Node boxes are widened a little against rounding
  // in the box test; a box entered beyond the nearest hit so far holds nothing nearer.
  btOptimizedBvh& bvh = *shape_->getOptimizedBvh();
  const QuantizedNodeArray& nodes = bvh.getQuantizedNodeArray();
  const BoxRay ray(origin, direction);
  const Vec3 pad = (max_ - min_) * 1e-5f + Vec3(1e-6f);
  auto enters = [&](int node, float limit, float& enter) {
    const btVector3 min = bvh.unQuantize(nodes[node].m_quantizedAabbMin);
    const btVector3 max = bvh.unQuantize(nodes[node].m_quantizedAabbMax);
    return ray.Enters(Vec3(min.x(), min.y(), min.z()) - pad, Vec3(max.x(), max.y(), max.z()) + pad,
                      limit, enter);
  };
  auto subtreeSize = [&](int node) {
    return nodes[node].isLeafNode() ? 1 : nodes[node].getEscapeIndex();
  };

  Nearest nearest(*this, origin, direction, maxDistance, twoSided);
  auto limit = [&] { return nearest.best ? nearest.best->hit.distance : maxDistance; };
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
      nearest.Test(static_cast<uint32_t>(nodes[node].getTriangleIndex()));
      node = -1;
    } else if (depth == kStackSize) {
      // Deeper than any tree Bullet balances; test the rest of this subtree leaf by leaf.
      const int end = node + subtreeSize(node);
      for (int i = node; i < end; ++i) {
        if (!nodes[i].isLeafNode()) continue;
        nearest.Test(static_cast<uint32_t>(nodes[i].getTriangleIndex()));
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
  return nearest.best;
}

std::optional<GeometryHit> MeshGeometry::CastPlain(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance, bool twoSided) const {
  Nearest nearest(*this, origin, direction, maxDistance, twoSided);
  const uint32_t count = static_cast<uint32_t>(mesh_->TriangleCount());
  for (uint32_t triangle = 0; triangle < count; ++triangle) nearest.Test(triangle);
  return nearest.best;
}

}  // namespace dabble
