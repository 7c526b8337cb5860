#pragma once
// MeshGeometryCache: the scene's geometries of meshes as they are, by mesh, so that a copy of a
// mesh collider (a restarted level's, say) shares its original's tree instead of building its
// own. It holds them weakly: a geometry lives as long as a collider uses it.
#include <memory>
#include <unordered_map>

#include "engine/core/scene.h"
#include "engine/physics/mesh_geometry.h"

namespace dabble {

class MeshGeometryCache final : public SceneService {
 public:
  explicit MeshGeometryCache(Scene&) {}

  // A live geometry of `mesh` at its current revision, or null.
  std::shared_ptr<const MeshGeometry> Find(const Mesh& mesh) const;
  // Keeps `geometry` (unless posed) for Find; replaces an older one of the same mesh.
  void Add(const std::shared_ptr<const MeshGeometry>& geometry);

 private:
  std::unordered_map<const Mesh*, std::weak_ptr<const MeshGeometry>> byMesh_;
};

}  // namespace dabble
