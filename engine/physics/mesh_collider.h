#pragma once
// MeshCollider: a triangle mesh in its object's local space, kept in a bounding volume tree
// for ray casts. Hits report the triangle index and the texture coordinate interpolated from
// that triangle's vertex UVs with the hit point's barycentric weights.
//
// A ray meets only front faces, as a solid body is expected to behave: a ray that starts inside
// a closed mesh passes out through its far wall. The front of a triangle is the side from which
// its corners run counter-clockwise, the render device's front face (see ray_triangle.h);
// `twoSided` lets rays meet both faces, for open surfaces such as a cloth or a leaf.
//
// A skinned mesh collides in its bind pose until Bake poses it: Bake skins the positions with
// the bones' current local-to-world matrices (see SkinPositions) into this object's local space
// and rebuilds the tree; call it again whenever the pose that should be hit changes.
//
// The tree of a mesh as it is (see MeshGeometry) may be built ahead, on any thread, and handed
// over with SetSharedGeometry. Colliders of one mesh share it: a copy of a collider takes the
// scene's geometry of its mesh (MeshGeometryCache) when one at the mesh's revision is alive.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_geometry.h"
#include "engine/render/mesh.h"

namespace dabble {

class MeshCollider final : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  // Setting: rays meet both faces of every triangle.
  bool twoSided = false;

  const std::shared_ptr<const Mesh>& SharedMesh() const { return sharedMesh_; }
  // Collides with `mesh` as it is; null clears the geometry. A malformed mesh is logged as an
  // error and collides with nothing.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
  // Collides with `geometry`'s mesh through `geometry` itself (null clears the geometry).
  void SetSharedGeometry(std::shared_ptr<const MeshGeometry> geometry);
  // Makes `mesh` the shared mesh, posed by `boneLocalToWorld` (one matrix per bind pose, in
  // bind-pose order). False, with an error logged and the geometry unchanged, when the mesh or
  // the bones are malformed.
  bool Bake(std::shared_ptr<const Mesh> mesh, std::span<const glm::mat4> boneLocalToWorld);
  // The positions being collided with, in local space (the mesh's, or the baked pose).
  const std::vector<Vec3>& Positions() const;

  void Reflect(Reflector& r) override;
  // Errors for a malformed mesh; a warning when a one-sided mesh is not consistently wound.
  void Validate(ValidationReport& report) const override;

  // Through the bounding volume tree, front to back.
  std::optional<LocalRayHit> CastLocal(const Vec3& origin, const Vec3& direction,
                                       float maxDistance) const override;
  // The plain reference: every triangle in turn. Gives the same bytes as CastLocal.
  std::optional<LocalRayHit> CastLocalPlain(const Vec3& origin, const Vec3& direction,
                                            float maxDistance) const;
  bool LocalBounds(Vec3& min, Vec3& max) const override;

  // What makes `mesh` unusable for collision, or an empty string.
  static std::string MeshProblem(const Mesh& mesh);

 protected:
  void PrepareGeometry() override;
  btCollisionShape* Shape() override;

 private:
  // Builds the geometry of `mesh` as it is, or logs why it cannot be hit.
  std::shared_ptr<const MeshGeometry> Build(std::shared_ptr<const Mesh> mesh);
  void Install(std::shared_ptr<const MeshGeometry> geometry);
  // The hit's record; its normal is the triangle's outward normal, of any length.
  LocalRayHit Describe(const GeometryHit& nearest) const;

  std::shared_ptr<const Mesh> sharedMesh_;
  std::shared_ptr<const MeshGeometry> geometry_;  // null while there is nothing to hit
};

}  // namespace dabble
