/*
 * Makes the materials first, then walks the node tree from each root and creates objects, parents
 * before children. Builder carries the scene, the model and the result through the recursion, so
 * materials are shared by index between all primitives that name them. The model must come from a
 * clean load: its indices are used without further checks.
 */
#include "engine/scene/gltf_instance.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace dabble {
namespace {

struct Builder {
  Scene& scene;
  const GltfModel& model;
  GltfInstance& out;
  SceneObject* boneRoot = nullptr;

  void AddRenderer(SceneObject& object, const GltfPrimitive& primitive, const GltfNode& node) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = primitive.mesh;
    if (primitive.material >= 0) {
      renderer.sharedMaterials.push_back(out.materials[static_cast<size_t>(primitive.material)]);
    } else {
      renderer.sharedMaterials.push_back(std::make_shared<Material>(Shader::Lit));
    }
    // Bones are stored by name, in the order of the skin's joints, because the mesh's bone indices
    // count in that order. Names also work for joints whose objects have not been created yet.
    if (node.skin >= 0 && primitive.mesh->IsSkinned()) {
      for (const int joint : model.skins[static_cast<size_t>(node.skin)].joints)
        renderer.boneNames.push_back(model.nodes[static_cast<size_t>(joint)].name);
      renderer.rootBone = boneRoot;
    }
  }

  SceneObject& Node(int index, SceneObject* parent) {
    const GltfNode& node = model.nodes[static_cast<size_t>(index)];
    SceneObject& object = scene.CreateObject(node.name, parent);
    object.GetTransform().SetLocalPosition(node.translation);
    object.GetTransform().SetLocalRotation(node.rotation);
    object.GetTransform().SetLocalScale(node.scale);
    out.nodes[static_cast<size_t>(index)] = &object;
    // Set before any renderer is added, since this node's own mesh may already be skinned.
    if (!boneRoot) boneRoot = &object;
    if (node.mesh >= 0) {
      const GltfMesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
      // The first primitive sits on the node's object; for a node "Car" with three, the others go
      // to children "Car (1)" and "Car (2)".
      for (size_t p = 0; p < mesh.primitives.size(); ++p) {
        SceneObject& holder =
            p == 0 ? object
                   : scene.CreateObject(node.name + " (" + std::to_string(p) + ")", &object);
        AddRenderer(holder, mesh.primitives[p], node);
      }
    }
    for (const int child : node.children) Node(child, &object);
    return object;
  }
};

}  // namespace

GltfInstance InstantiateGltf(Scene& scene, const GltfModel& model, SceneObject* parent,
                             const std::vector<std::shared_ptr<Texture2D>>& textures) {
  GltfInstance out;
  // Sized up front because Node writes by index; nodes that no root reaches stay null.
  out.nodes.assign(model.nodes.size(), nullptr);
  for (const GltfMaterial& m : model.materials) {
    auto material = std::make_shared<Material>(Shader::Lit, m.name);
    material->doubleSided = m.doubleSided;
    material->SetColor("_Color", m.baseColor);
    // An image index past the end of `textures` is treated like a null entry: the material just
    // gets no texture.
    if (m.baseColorImage >= 0 && static_cast<size_t>(m.baseColorImage) < textures.size() &&
        textures[static_cast<size_t>(m.baseColorImage)]) {
      material->SetTexture("_MainTex", textures[static_cast<size_t>(m.baseColorImage)]);
    }
    out.materials.push_back(std::move(material));
  }
  Builder builder{scene, model, out};
  for (const int root : model.roots) {
    // Bones are looked up below the model's one root, or below `parent` when it has several.
    builder.boneRoot = model.roots.size() == 1 ? nullptr : parent;
    out.roots.push_back(&builder.Node(root, parent));
  }
  return out;
}

}  // namespace dabble
