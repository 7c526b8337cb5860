#pragma once
// MeshRenderer: draws a mesh with each of its materials. A skinned mesh (Mesh::IsSkinned) takes
// its bone transforms from named descendants of `rootBone` (this object when unset): bone i is
// the first descendant named boneNames[i], and its skin matrix is the bone's local-to-world times
// mesh->bindPoses[i]; a skinned mesh ignores the renderer's own transform.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace dabble {

class SceneObject;
class Transform;

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::string> boneNames;  // at most Mesh::kMaxBones
  Ref<SceneObject> rootBone;

  bool IsSkinned() const { return mesh && mesh->IsSkinned() && !boneNames.empty(); }
  // The bone transforms, found by name (again whenever one of them was destroyed); a missing
  // name gives an empty entry, which draws that bone at its bind pose.
  const std::vector<Ref<Transform>>& Bones();
  // Skin matrices, one per bone name.
  void SkinMatrices(std::vector<glm::mat4>& out);

  void Reflect(Reflector& r) override;
  void Validate(ValidationReport& report) const override;

 protected:
  void Collect(RenderFrame& frame, CameraPass& pass, const Camera& camera) override;

 private:
  void ResolveBones();
  std::vector<Ref<Transform>> bones_;
  bool bonesResolved_ = false;
};

}  // namespace dabble
