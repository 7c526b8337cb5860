#pragma once
// RenderWorld: the scene service that knows what to draw. Cameras and renderers register with
// it when created; UI canvases register as overlays. In the scene's Render phase it builds a
// RenderFrame (every enabled camera in depth order, then the overlays) and hands it to the
// scene's RenderDevice, writes any requested capture, then presents. With a FrameTiming service
// installed it times the build, the overlays' part of it, and the device's work.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/quad_batch_2d.h"
#include "engine/render/render_frame.h"

namespace dabble {

class Camera;
class Renderer;

// Implemented by a component (a UI canvas) that draws screen-space quads after the 3D scene.
class OverlayDrawer {
 public:
  // Appends this frame's quads. Called in the Render phase while the component is active and
  // enabled, in OverlayOrder (lower first), then registration order.
  virtual void DrawOverlay(QuadBatch2D& batch) = 0;
  virtual int OverlayOrder() const { return 0; }

 protected:
  ~OverlayDrawer() = default;
};

class RenderWorld : public SceneService {
 public:
  explicit RenderWorld(Scene& scene);  // adds the Render-phase hook

  Lighting lighting;

  void AddCamera(Camera& camera);
  void AddRenderer(Renderer& renderer);
  // `drawer` must also be an OverlayDrawer; it stays registered until destroyed or removed.
  void AddOverlay(Component& drawer);
  void RemoveOverlay(Component& drawer);

  // The active, enabled camera of lowest depth (first registered on ties), or nullptr.
  Camera* MainCamera() const;

  // Fills `frame` with what the scene shows now.
  void BuildFrame(RenderFrame& frame);
  // Fills `frame` for a picture of `width` x `height` pixels apart from the screen
  // (RenderDevice::RenderTo): one pass of what `camera` (enabled or not) sees of the active,
  // enabled renderers at or under `root`, on the camera's layers, and no overlay.
  void BuildView(RenderFrame& frame, const Camera& camera, const SceneObject& root, int width,
                 int height);
  // Builds, renders, captures and presents one frame (the Render-phase hook).
  void RenderNow();

  // Writes the next rendered frame as a PNG to `path`. The result is reported through `done`
  // (false when the device cannot read frames back or the file cannot be written).
  void RequestCapture(std::string path, std::function<void(bool)> done = {});
  // The same frame handed back as PNG bytes (null when it could not be read), for a caller
  // that writes the file itself.
  void RequestPng(std::function<void(const std::string* png)> done);

  const std::shared_ptr<Material>& DefaultSpriteMaterial() const { return spriteMaterial_; }
  const std::shared_ptr<Material>& DefaultParticleMaterial() const { return particleMaterial_; }
  const std::shared_ptr<Material>& DefaultMaskMaterial() const { return maskMaterial_; }

 private:
  void Prune();
  void ClearFrame(RenderFrame& frame, int width, int height) const;
  // Adds `camera`'s pass with the items of the renderers `draws` accepts.
  template <class Accept>
  void AddPass(RenderFrame& frame, const Camera& camera, const glm::mat4& projection,
               Accept draws);

  Scene& scene_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Component>> overlays_;
  struct Capture {
    std::string path;
    std::function<void(bool)> done;
    std::function<void(const std::string*)> png;  // instead of path and done
  };
  std::vector<Capture> captures_;
  RenderFrame frame_;  // reused between frames
  std::shared_ptr<Material> spriteMaterial_;
  std::shared_ptr<Material> particleMaterial_;
  std::shared_ptr<Material> maskMaterial_;
};

}  // namespace dabble
