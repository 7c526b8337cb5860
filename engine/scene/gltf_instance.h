#pragma once
// Builds a GltfModel's node tree as scene objects: one object per node, named after it, with
// its translation, rotation and scale; a node with a mesh gets a MeshRenderer for its first
// primitive (further primitives on children "<name> (1)", ...) with a Lit material per glTF
// material: "_Color" the base colour factor and "_MainTex" its texture when it has one. A skinned
// mesh takes its bones by the joints' names below the instance root.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/gltf_model.h"

namespace dabble {

struct GltfInstance {
  std::vector<SceneObject*> nodes;  // by node index; null for nodes outside the scene
  std::vector<SceneObject*> roots;
  std::vector<std::shared_ptr<Material>> materials;  // by material index
};

// Builds the model's scene under `parent`. `textures` holds the decoded images by image index
// (an entry may be null: its materials get no texture).
GltfInstance InstantiateGltf(Scene& scene, const GltfModel& model, SceneObject* parent,
                             const std::vector<std::shared_ptr<Texture2D>>& textures);

}  // namespace dabble
