#include "engine/physics/mesh_geometry.h"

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

}  // namespace dabble
