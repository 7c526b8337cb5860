#include "engine/physics/mesh_geometry_cache.h"

#include <iterator>

namespace dabble {

std::shared_ptr<const MeshGeometry> MeshGeometryCache::Find(const Mesh& mesh) const {
  const auto it = byMesh_.find(&mesh);
  if (it == byMesh_.end()) return nullptr;
  // A live geometry keeps its mesh alive, so the address cannot name a newer mesh.
  std::shared_ptr<const MeshGeometry> geometry = it->second.lock();
  if (!geometry || !geometry->IsMeshAt(mesh.revision)) return nullptr;
  return geometry;
}

void MeshGeometryCache::Add(const std::shared_ptr<const MeshGeometry>& geometry) {
  if (!geometry || !geometry->IsMeshAt(geometry->GetMesh().revision)) return;
  for (auto it = byMesh_.begin(); it != byMesh_.end();) {
    it = it->second.expired() ? byMesh_.erase(it) : std::next(it);
  }
  byMesh_[&geometry->GetMesh()] = geometry;
}

}  // namespace dabble
