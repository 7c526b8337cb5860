/*
 * Turns a mesh and its materials into draw items for one camera pass, with skin matrices for a
 * skinned mesh. Collect asks SkinMatrices to append to the frame's shared bone list, and
 * SkinMatrices gets its transforms from Bones, which searches the hierarchy by name only when its
 * cached references are stale. Validate repeats the name search without touching that cache.
 */
#include "engine/render/mesh_renderer.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/validation_report.h"
#include "engine/render/camera.h"

namespace dabble {
namespace {

// Depth first: a child's whole subtree is searched before its next sibling, so of two equal names
// the one under an earlier child wins. The root itself is not compared; callers do that first.
SceneObject* FindDescendant(SceneObject& root, const std::string& name) {
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    if (child.Name() == name) return &child;
    if (SceneObject* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void MeshRenderer::ResolveBones() {
  SceneObject* root = rootBone.Get();
  if (!root) root = &Owner();
  bones_.clear();
  for (const std::string& name : boneNames) {
    SceneObject* bone = root->Name() == name ? root : FindDescendant(*root, name);
    bones_.push_back(bone ? Ref<Transform>(&bone->GetTransform()) : Ref<Transform>());
  }
  bonesResolved_ = true;
}

const std::vector<Ref<Transform>>& MeshRenderer::Bones() {
  bool stale = !bonesResolved_ || bones_.size() != boneNames.size();
  // A reference that was set but no longer resolves means a destroyed bone. An entry left empty by
  // a missing name does not count as stale, so it causes no search on each call.
  for (const auto& bone : bones_) stale = stale || (bone.Raw() && !bone.Get());
  if (stale) ResolveBones();
  return bones_;
}

// Appends without clearing `out`, since Collect passes a list that may already hold other
// renderers' matrices.
void MeshRenderer::SkinMatrices(std::vector<glm::mat4>& out) {
  const auto& bones = Bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    const glm::mat4 bindPose =
        mesh && i < mesh->bindPoses.size() ? mesh->bindPoses[i] : glm::mat4(1.0f);
    if (Transform* bone = bones[i].Get()) {
      out.push_back(bone->LocalToWorld() * bindPose);
    } else {
      // A missing bone stays where the bind pose put it: mesh space seen from the renderer.
      out.push_back(GetTransform().LocalToWorld());
    }
  }
}

void MeshRenderer::Collect(RenderFrame& frame, CameraPass& pass, const Camera&) {
  if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Mesh;
  item.mesh = mesh;
  item.model = GetTransform().LocalToWorld();
  if (IsSkinned()) {
    // With 40 matrices already in the frame and 20 bone names, first is 40 and count 20. The item
    // copies made per material below all share this range.
    item.first = static_cast<uint32_t>(frame.bones.size());
    SkinMatrices(frame.bones);
    item.count = static_cast<uint32_t>(frame.bones.size()) - item.first;
  }
  item.sortDepth = (pass.view * glm::vec4(GetTransform().Position(), 1.0f)).z;
  for (size_t i = 0; i < MaterialCount(); ++i) {
    item.material = DrawMaterial(i);
    if (!item.material) continue;
    if (item.material->blend == BlendMode::Opaque) {
      pass.opaque.push_back(item);
    } else {
      pass.transparent.push_back(item);
    }
  }
}

// The resolved bones stay out, being a cache rebuilt from the names.
void MeshRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("mesh", mesh);
  r.Field("boneNames", boneNames);
  r.Field("rootBone", rootBone);
}

void MeshRenderer::Validate(ValidationReport& report) const {
  if (!mesh) {
    report.Error(*this, "mesh", "no mesh");
    return;
  }
  if (MaterialCount() == 0) report.Warning(*this, "sharedMaterials", "no material: draws nothing");
  if (!mesh->IsSkinned()) return;
  if (boneNames.size() > static_cast<size_t>(Mesh::kMaxBones)) {
    report.Error(*this, "boneNames", "more than 32 bones");
  }
  if (boneNames.size() != mesh->bindPoses.size()) {
    report.Error(*this, "boneNames", "bone count differs from the mesh's bind poses");
  }
  SceneObject* root = rootBone.Get() ? rootBone.Get() : &Owner();
  for (const std::string& name : boneNames) {
    if (root->Name() != name && !FindDescendant(*root, name)) {
      report.Error(*this, "boneNames", "no bone named \"" + name + "\"");
    }
  }
}

}  // namespace dabble
