/*
 * Connects a mesh asset to ray casting through an immutable, shareable MeshGeometry. Geometry
 * arrives by one of three routes: built or found for the plain mesh, handed over ready made, or
 * posed from bones; all of them end in Install, which swaps it in and notifies the base class.
 * Casts run against the installed geometry and turn its nearest triangle into a local hit. Without
 * geometry, casts miss and there are no bounds.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/physics/mesh_geometry_cache.h"
#include "engine/physics/mesh_skinning.h"
#include "engine/physics/mesh_winding.h"

namespace dabble {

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
    // Winding is examined only once the indices and positions are known to be sound. Two-sided
    // colliders skip it, since facing does not affect their hits.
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
  // Later code uses these indices to address positions directly, so one equal to the position
  // count is already out of range.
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
  // The mesh is taken from the geometry before the pointer is moved away below, which keeps the
  // two members in agreement.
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
    // Skinning runs only on a mesh that passed the checks above. The inverse object matrix brings
    // the bones' world-space result into this collider's local space.
    problem = SkinPositions(*mesh, boneLocalToWorld, GetTransform().WorldToLocal(), posed);
  }
  // Finite source positions can still become non-finite through the bone matrices, so the result
  // is tested again; the first problem ends the loop.
  for (const Vec3& p : posed) {
    if (!problem.empty()) break;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      problem = "the posed positions are not finite";
    }
  }
  // Both members are assigned only after this point, so a failed bake leaves the previous mesh and
  // geometry in use.
  if (!problem.empty()) {
    GetScene().GetLog().Error(Owner().Path() + ": MeshCollider.Bake: " + problem);
    return false;
  }
  sharedMesh_ = mesh;
  // A posed geometry belongs to this collider's pose and is not added to the scene cache, unlike
  // geometry built from the mesh as it is.
  Install(MeshGeometry::Posed(std::move(mesh), std::move(posed)));
  return true;
}

const std::vector<Vec3>& MeshCollider::Positions() const {
  // The empty list is static so that the returned reference outlives the call.
  static const std::vector<Vec3> kNone;
  return geometry_ ? geometry_->Positions() : kNone;
}

void MeshCollider::PrepareGeometry() {
  // A copy receives the shared mesh as a setting, without SetSharedMesh.
  if (!sharedMesh_ || (geometry_ && geometry_->SharedMesh() == sharedMesh_)) return;
  MeshGeometryCache& cache = GetScene().Service<MeshGeometryCache>();
  // Looking in the cache first lets copies of a collider share one tree; a newly built one is
  // added for the next.
  std::shared_ptr<const MeshGeometry> geometry = cache.Find(*sharedMesh_);
  if (!geometry) {
    geometry = Build(sharedMesh_);
    cache.Add(geometry);
  }
  Install(std::move(geometry));
}

std::shared_ptr<const MeshGeometry> MeshCollider::Build(std::shared_ptr<const Mesh> mesh) {
  if (!mesh) return nullptr;
  // The name is copied now because the mesh pointer is moved into the geometry before the error
  // message needs it.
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

LocalRayHit MeshCollider::Describe(const GeometryHit& nearest) const {
  const Mesh& mesh = geometry_->GetMesh();
  // Each triangle owns three consecutive indices, so triangle 5 starts at index 15. The widening
  // comes before any use as an offset.
  const uint32_t* corner = mesh.indices.data() + 3 * static_cast<size_t>(nearest.triangle);
  const std::vector<Vec3>& p = geometry_->Positions();
  LocalRayHit out;
  out.distance = nearest.hit.distance;
  // The second edge comes first in the product to make the normal face the front side. Corners
  // (0,0,0), (1,0,0), (0,1,0) give (0,0,-1).
  out.normal = glm::cross(p[corner[2]] - p[corner[0]], p[corner[1]] - p[corner[0]]);
  out.triangleIndex = static_cast<int>(nearest.triangle);
  // A mesh without UVs keeps the hit's default coordinate of zero.
  if (!mesh.uvs.empty()) out.textureCoord = geometry_->Interpolate(nearest, mesh.uvs);
  return out;
}

std::optional<LocalRayHit> MeshCollider::CastLocal(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance) const {
  if (!geometry_) return std::nullopt;
  // The facing rule is passed with each cast rather than built into the tree, so changing twoSided
  // takes effect without a rebuild.
  const auto nearest = geometry_->Cast(origin, direction, maxDistance, twoSided);
  if (!nearest) return std::nullopt;
  return Describe(*nearest);
}

std::optional<LocalRayHit> MeshCollider::CastLocalPlain(const Vec3& origin, const Vec3& direction,
                                                        float maxDistance) const {
  if (!geometry_) return std::nullopt;
  const auto nearest = geometry_->CastPlain(origin, direction, maxDistance, twoSided);
  if (!nearest) return std::nullopt;
  return Describe(*nearest);
}

}  // namespace dabble
