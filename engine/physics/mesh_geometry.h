#pragma once
// MeshGeometry: a mesh's triangles as a MeshCollider hits them: the positions in the collider's
// local space, their bounds and Bullet's bounding volume tree over them. The tree is the costly
// part of a mesh collider. A geometry never changes once built, so it may be built on any thread
// (it touches no scene) and shared by every collider of the same mesh.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/physics/ray_triangle.h"
#include "engine/render/mesh.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace dabble {

// The nearest triangle a ray meets and where on it.
struct GeometryHit {
  uint32_t triangle = 0;
  TriangleHit hit{};
};

class MeshGeometry {
 public:
  // `mesh` as it is, or null when it has no triangles or is malformed (`problem` says how; see
  // MeshCollider::MeshProblem).
  static std::shared_ptr<const MeshGeometry> Of(std::shared_ptr<const Mesh> mesh,
                                                std::string& problem);
  // `mesh`'s triangles at `positions` (one per mesh position, checked by the caller), e.g. a
  // skinned pose; null when there are no triangles.
  static std::shared_ptr<const MeshGeometry> Posed(std::shared_ptr<const Mesh> mesh,
                                                   std::vector<Vec3> positions);
  ~MeshGeometry();
  MeshGeometry(const MeshGeometry&) = delete;
  MeshGeometry& operator=(const MeshGeometry&) = delete;

  const Mesh& GetMesh() const { return *mesh_; }  // indices and UVs
  const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
  const std::vector<Vec3>& Positions() const { return positions_; }
  Vec3 Min() const { return min_; }
  Vec3 Max() const { return max_; }
  // Whether this is the mesh's own positions at `revision` (not a pose), so that another
  // collider of that mesh may share it.
  bool IsMeshAt(uint64_t revision) const { return !posed_ && revision_ == revision; }
  // The nearest hit of the ray origin + t * direction, t in [0, maxDistance], through the tree,
  // front to back; of equal distances the lower triangle index. `twoSided` as in
  // IntersectRayTriangle.
  std::optional<GeometryHit> Cast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  bool twoSided) const;
  // The plain reference: every triangle in turn. Gives the same bytes as Cast.
  std::optional<GeometryHit> CastPlain(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       bool twoSided) const;

  // A per-vertex attribute of the mesh (its UVs, its normals) at `at`, by the hit's weights.
  template <class T>
  T Interpolate(const GeometryHit& at, const std::vector<T>& perVertex) const {
    const uint32_t* corner = mesh_->indices.data() + 3 * static_cast<size_t>(at.triangle);
    const float w = 1.0f - at.hit.u - at.hit.v;
    return perVertex[corner[0]] * w + perVertex[corner[1]] * at.hit.u +
           perVertex[corner[2]] * at.hit.v;
  }

  // Bullet's view; Bullet takes shapes by non-const pointer but only reads this one.
  btBvhTriangleMeshShape* Shape() const { return shape_.get(); }

 private:
  MeshGeometry(std::shared_ptr<const Mesh> mesh, std::vector<Vec3> positions, bool posed);

  std::shared_ptr<const Mesh> mesh_;
  std::vector<Vec3> positions_;  // Bullet reads them in place
  Vec3 min_{0.0f};
  Vec3 max_{0.0f};
  uint64_t revision_ = 0;
  bool posed_ = false;
  std::unique_ptr<btTriangleIndexVertexArray> vertices_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace dabble
