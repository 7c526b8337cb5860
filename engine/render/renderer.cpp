/*
 * Keeps a renderer on its shared materials until someone asks for its own, then draws with copies.
 * Materials() makes the copies, SetMaterial keeps both lists in step, and DrawMaterial picks
 * between them without creating anything, so drawing alone never causes a copy.
 */
#include "engine/render/renderer.h"

#include "engine/core/scene.h"
#include "engine/render/render_world.h"

namespace dabble {

void Renderer::OnCreate() { GetScene().Service<RenderWorld>().AddRenderer(*this); }

const std::vector<std::shared_ptr<Material>>& Renderer::Materials() {
  if (!instanced_ || instances_.size() != sharedMaterials.size()) {
    // Instances already handed out stay; only missing ones are copied.
    instances_.resize(sharedMaterials.size());
    // Growing from two slots to three copies just the third; an empty shared slot leaves its
    // instance empty.
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
      if (!instances_[i] && sharedMaterials[i]) {
        instances_[i] = std::make_shared<Material>(*sharedMaterials[i]);
      }
    }
    instanced_ = true;
  }
  return instances_;
}

std::shared_ptr<Material> Renderer::GetMaterial(size_t index) {
  const auto& materials = Materials();
  return index < materials.size() ? materials[index] : nullptr;
}

void Renderer::SetMaterial(size_t index, std::shared_ptr<Material> material) {
  if (index >= sharedMaterials.size()) sharedMaterials.resize(index + 1);
  sharedMaterials[index] = material;
  // Before the first copy the shared list is enough, because Materials() copies from it later.
  if (instanced_) {
    instances_.resize(sharedMaterials.size());
    instances_[index] = std::move(material);
  }
}

const Material* Renderer::DrawMaterial(size_t index) const {
  // A missing or empty instance slot falls through to the shared material.
  if (instanced_ && index < instances_.size() && instances_[index]) return instances_[index].get();
  return index < sharedMaterials.size() ? sharedMaterials[index].get() : nullptr;
}

void Renderer::Reflect(Reflector& r) { r.Field("sharedMaterials", sharedMaterials); }

}  // namespace dabble
