#pragma once
// Renderer: base of the components that draw (mesh, sprite, mask, particles). It holds the
// authored shared materials and the renderer's own instances of them.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"

namespace dabble {

class Camera;

class Renderer : public Component {
 public:
  // Authored materials, shared with every renderer that uses them.
  std::vector<std::shared_ptr<Material>> sharedMaterials;

  // The renderer's own material instances: on first access each shared material is copied, and
  // from then on this renderer draws with the copies, so changing one never changes another
  // object. A copy of the renderer (template copy) makes its own instances again.
  const std::vector<std::shared_ptr<Material>>& Materials();
  // Instance `index`, or an empty pointer past the end.
  std::shared_ptr<Material> GetMaterial(size_t index = 0);
  // Replaces the material at `index` (shared and instance) with `material` itself.
  void SetMaterial(size_t index, std::shared_ptr<Material> material);
  bool HasInstances() const { return instanced_; }
  // What the renderer draws with at `index`: the instance if made, else the shared material.
  const Material* DrawMaterial(size_t index) const;
  size_t MaterialCount() const { return sharedMaterials.size(); }

  void Reflect(Reflector& r) override;

 protected:
  friend class RenderWorld;
  void OnCreate() override;  // registers with the scene's RenderWorld
  // Appends this renderer's items for `camera` to `pass` (the renderer is active and enabled,
  // and on a layer the camera draws).
  virtual void Collect(RenderFrame& frame, CameraPass& pass, const Camera& camera) = 0;

 private:
  std::vector<std::shared_ptr<Material>> instances_;
  bool instanced_ = false;
};

}  // namespace dabble
