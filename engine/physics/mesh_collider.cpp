#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/core/validation_report.h"
#include "engine/physics/mesh_skinning.h"
#include "engine/physics/ray_triangle.h"

namespace dabble {

struct MeshCollider::Geometry {
  std::shared_ptr<const Mesh> mesh;  // indices and UVs
  std::vector<Vec3> positions;       // local space; Bullet reads them in place
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  std::unique_ptr<btTriangleIndexVertexArray> vertices;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct MeshCollider::Nearest {
  bool found = false;
  TriangleHit hit{};
  uint32_t triangle = 0;
};

// Receives the triangles whose tree nodes the ray crosses; the exact test is ours.
class MeshCollider::TriangleVisitor final : public btTriangleCallback {
 public:
  TriangleVisitor(const MeshCollider& collider, const Vec3& origin, const Vec3& direction,
                  float maxDistance, Nearest& nearest)
      : collider_(collider), origin_(origin), direction_(direction), maxDistance_(maxDistance),
        nearest_(nearest) {}
  void processTriangle(btVector3*, int, int triangleIndex) override {
    collider_.TestTriangle(origin_, direction_, maxDistance_, static_cast<uint32_t>(triangleIndex),
                           nearest_);
  }

 private:
  const MeshCollider& collider_;
  const Vec3& origin_;
  const Vec3& direction_;
  float maxDistance_;
  Nearest& nearest_;
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Reflect(Reflector& r) { r.Field("sharedMesh", sharedMesh_); }

void MeshCollider::Validate(ValidationReport& report) const {
  if (!sharedMesh_) return;
  const std::string problem = MeshProblem(*sharedMesh_);
  if (!problem.empty()) report.Error(*this, "sharedMesh", problem);
}

std::string MeshCollider::MeshProblem(const Mesh& mesh) {
  if (mesh.indices.size() % 3 != 0) return "index count is not a multiple of 3";
  if (mesh.TriangleCount() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return "too many triangles";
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
  if (sharedMesh_) {
    Install(sharedMesh_, sharedMesh_->positions);
  } else {
    Install(nullptr, {});
  }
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
  Install(std::move(mesh), std::move(posed));
  return true;
}

const std::vector<Vec3>& MeshCollider::Positions() const {
  static const std::vector<Vec3> kNone;
  return geometry_ ? geometry_->positions : kNone;
}

void MeshCollider::PrepareGeometry() {
  // A copy receives the shared mesh as a setting, without SetSharedMesh.
  if (sharedMesh_ && (!geometry_ || geometry_->mesh != sharedMesh_)) {
    Install(sharedMesh_, sharedMesh_->positions);
  }
}

void MeshCollider::Install(std::shared_ptr<const Mesh> mesh, std::vector<Vec3> positions) {
  // The old geometry stays alive until the world holds the new shape.
  auto old = std::move(geometry_);
  if (mesh && mesh->TriangleCount() > 0) {
    const std::string problem = MeshProblem(*mesh);
    if (!problem.empty()) {
      GetScene().GetLog().Error(Owner().Path() + ": MeshCollider mesh '" + mesh->name +
                                "': " + problem);
    } else {
      auto geometry = std::make_unique<Geometry>();
      geometry->mesh = std::move(mesh);
      geometry->positions = std::move(positions);
      geometry->min = geometry->max = geometry->positions[geometry->mesh->indices[0]];
      for (uint32_t index : geometry->mesh->indices) {
        geometry->min = glm::min(geometry->min, geometry->positions[index]);
        geometry->max = glm::max(geometry->max, geometry->positions[index]);
      }
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(geometry->mesh->TriangleCount());
      part.m_triangleIndexBase =
          reinterpret_cast<const unsigned char*>(geometry->mesh->indices.data());
      part.m_triangleIndexStride = 3 * sizeof(uint32_t);
      part.m_numVertices = static_cast<int>(geometry->positions.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(geometry->positions.data());
      part.m_vertexStride = sizeof(Vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      geometry->vertices = std::make_unique<btTriangleIndexVertexArray>();
      geometry->vertices->addIndexedMesh(part, PHY_INTEGER);
      geometry->shape = std::make_unique<btBvhTriangleMeshShape>(geometry->vertices.get(), true);
      geometry_ = std::move(geometry);
    }
  }
  GeometryChanged();
}

btCollisionShape* MeshCollider::Shape() { return geometry_ ? geometry_->shape.get() : nullptr; }

bool MeshCollider::LocalBounds(Vec3& min, Vec3& max) const {
  if (!geometry_) return false;
  min = geometry_->min;
  max = geometry_->max;
  return true;
}

void MeshCollider::TestTriangle(const Vec3& origin, const Vec3& direction, float maxDistance,
                                uint32_t triangle, Nearest& nearest) const {
  const uint32_t* corner = geometry_->mesh->indices.data() + 3 * static_cast<size_t>(triangle);
  const std::vector<Vec3>& p = geometry_->positions;
  TriangleHit hit;
  if (!IntersectRayTriangle(origin, direction, p[corner[0]], p[corner[1]], p[corner[2]],
                            maxDistance, hit)) {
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
  const Mesh& mesh = *geometry_->mesh;
  const uint32_t* corner = mesh.indices.data() + 3 * static_cast<size_t>(nearest.triangle);
  const std::vector<Vec3>& p = geometry_->positions;
  LocalRayHit out;
  out.distance = nearest.hit.distance;
  out.normal = glm::cross(p[corner[1]] - p[corner[0]], p[corner[2]] - p[corner[0]]);
  out.triangleIndex = static_cast<int>(nearest.triangle);
  if (!mesh.uvs.empty()) {
    const float u = nearest.hit.u;
    const float v = nearest.hit.v;
    const float w = 1.0f - u - v;
    out.textureCoord = mesh.uvs[corner[0]] * w + mesh.uvs[corner[1]] * u + mesh.uvs[corner[2]] * v;
  }
  return out;
}

std::optional<LocalRayHit> MeshCollider::CastLocal(const Vec3& origin, const Vec3& direction,
                                                   float maxDistance) const {
  if (!geometry_) return std::nullopt;
  // Clip the ray to the bounds (grown a little) so that the tree walk gets finite end points.
  const Vec3 grow = (geometry_->max - geometry_->min) * 0.01f + Vec3(1e-4f);
  const Vec3 min = geometry_->min - grow;
  const Vec3 max = geometry_->max + grow;
  float enter = 0.0f;
  float leave = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0f) {
      if (origin[i] < min[i] || origin[i] > max[i]) return std::nullopt;
      continue;
    }
    float near = (min[i] - origin[i]) / direction[i];
    float far = (max[i] - origin[i]) / direction[i];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
  }
  if (!(enter <= leave)) return std::nullopt;
  const Vec3 from = origin + direction * enter;
  const Vec3 to = origin + direction * leave;

  Nearest nearest;
  TriangleVisitor visitor(*this, origin, direction, maxDistance, nearest);
  geometry_->shape->performRaycast(&visitor, btVector3(from.x, from.y, from.z),
                                   btVector3(to.x, to.y, to.z));
  if (!nearest.found) return std::nullopt;
  return Describe(nearest);
}

std::optional<LocalRayHit> MeshCollider::CastLocalPlain(const Vec3& origin, const Vec3& direction,
                                                        float maxDistance) const {
  if (!geometry_) return std::nullopt;
  Nearest nearest;
  const uint32_t count = static_cast<uint32_t>(geometry_->mesh->TriangleCount());
  for (uint32_t triangle = 0; triangle < count; ++triangle) {
    TestTriangle(origin, direction, maxDistance, triangle, nearest);
  }
  if (!nearest.found) return std::nullopt;
  return Describe(nearest);
}

}  // namespace dabble
