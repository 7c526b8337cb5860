/*
 * Turns the registered cameras, renderers and overlays into a RenderFrame and drives the device
 * with it. RenderNow runs from the Render-phase hook: BuildFrame prunes dead references, empties
 * the reused frame, adds one sorted pass per enabled camera and then lets the overlays append
 * their quads. The device renders the result, waiting captures are served, and the frame is
 * presented. BuildView shares the pruning, clearing and pass building for a single camera and
 * subtree.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/frame_timing.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/frame_capture.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"

namespace dabble {
namespace {

template <class T>
void PruneDead(std::vector<Ref<T>>& list) {
  // The survivors keep their registration order, which the stable sorts below rely on to settle
  // ties.
  std::erase_if(list, [](const Ref<T>& r) { return !r.Get(); });
}

bool Draws(const Camera& camera, const Component& component) {
  // Bit n of the mask admits layer n: with mask 8, layer 3 gives 8 >> 3 = 1 and is drawn, layer 2
  // gives 2, whose low bit is 0, and is not.
  return (camera.cullingMask >> component.Owner().Layer()) & 1u;
}

}  // namespace

RenderWorld::RenderWorld(Scene& scene)
    : scene_(scene),
      spriteMaterial_(std::make_shared<Material>(Shader::Sprite, "Default Sprite")),
      particleMaterial_(std::make_shared<Material>(Shader::Particle, "Default Particle")),
      maskMaterial_(std::make_shared<Material>(Shader::Sprite, "Sprite Mask")) {
  scene.AddFrameHook(FramePhase::Render, [this] { RenderNow(); });
}

void RenderWorld::AddCamera(Camera& camera) { cameras_.emplace_back(&camera); }
void RenderWorld::AddRenderer(Renderer& renderer) { renderers_.emplace_back(&renderer); }

void RenderWorld::AddOverlay(Component& drawer) {
  DABBLE_ASSERT(dynamic_cast<OverlayDrawer*>(&drawer), "an overlay must be an OverlayDrawer");
  // Adding a drawer twice leaves one entry, now at the end, so it draws after the others of equal
  // order.
  RemoveOverlay(drawer);
  overlays_.emplace_back(&drawer);
}

void RenderWorld::RemoveOverlay(Component& drawer) {
  std::erase_if(overlays_, [&](const Ref<Component>& r) { return r.Get() == &drawer; });
}

Camera* RenderWorld::MainCamera() const {
  Camera* best = nullptr;
  for (const auto& ref : cameras_) {
    Camera* camera = ref.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    if (!best || camera->depth < best->depth) best = camera;
  }
  return best;
}

void RenderWorld::Prune() {
  PruneDead(cameras_);
  PruneDead(renderers_);
  PruneDead(overlays_);
}

void RenderWorld::ClearFrame(RenderFrame& frame, int width, int height) const {
  frame.width = width;
  frame.height = height;
  frame.lighting = lighting;
  frame.cameras.clear();
  frame.bones.clear();
  frame.quads.clear();
  frame.overlay.Clear();
}

template <class Accept>
void RenderWorld::AddPass(RenderFrame& frame, const Camera& camera, const glm::mat4& projection,
                          Accept draws) {
  // Collect receives the frame as well as this reference into its cameras, so it must not add a
  // pass: the vector could reallocate and leave `pass` dangling.
  CameraPass& pass = frame.cameras.emplace_back();
  pass.view = camera.ViewMatrix();
  pass.projection = projection;
  pass.position = camera.GetTransform().Position();
  pass.clear = camera.clearMode;
  pass.clearColor = camera.backgroundColor;
  for (const auto& ref : renderers_) {
    // Not checked for null, so Prune must run before a pass is added.
    Renderer* renderer = ref.Get();
    if (renderer->IsActiveAndEnabled() && Draws(camera, *renderer) && draws(*renderer)) {
      renderer->Collect(frame, pass, camera);
    }
  }
  // Blending depends on draw order. Items of (order, depth) (0, 5), (1, 20), (0, 9) end as (0, 9),
  // (0, 5), (1, 20); full ties stay as collected.
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) {
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                     return a.sortDepth > b.sortDepth;
                   });
}

void RenderWorld::BuildView(RenderFrame& frame, const Camera& camera, const SceneObject& root,
                            int width, int height) {
  Prune();
  ClearFrame(frame, width, height);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  AddPass(frame, camera, camera.ProjectionMatrix(aspect), [&root](const Renderer& renderer) {
    // Starts at the renderer's own transform, so one sitting on `root` itself is accepted too.
    for (const Transform* t = &renderer.GetTransform(); t; t = t->Parent()) {
      if (&t->Owner() == &root) return true;
    }
    return false;
  });
}

void RenderWorld::BuildFrame(RenderFrame& frame) {
  Prune();
  ClearFrame(frame, scene_.GetScreen().width, scene_.GetScreen().height);
  std::vector<Camera*> cameras;
  for (const auto& ref : cameras_) {
    if (ref->IsActiveAndEnabled()) cameras.push_back(ref.Get());
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : cameras) {
    AddPass(frame, *camera, camera->ProjectionMatrix(), [](const Renderer&) { return true; });
  }

  // Lives to the end of the function, so it times gathering and sorting the drawers as well as
  // their drawing.
  FrameTiming::Scope overlayTime(scene_.FindService<FrameTiming>(), FrameSpan::Overlay);
  std::vector<std::pair<int, OverlayDrawer*>> drawers;
  for (const auto& ref : overlays_) {
    if (!ref->IsActiveAndEnabled()) continue;
    if (auto* drawer = dynamic_cast<OverlayDrawer*>(ref.Get())) {
      drawers.emplace_back(drawer->OverlayOrder(), drawer);
    }
  }
  std::stable_sort(drawers.begin(), drawers.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, drawer] : drawers) {
    drawer->DrawOverlay(frame.overlay);
    // A clip left set by one drawer would otherwise cut the quads of the next.
    frame.overlay.ClearClip();
  }
}

void RenderWorld::RenderNow() {
  RenderDevice& device = scene_.Service<RenderDevice>();
  FrameTiming* timing = scene_.FindService<FrameTiming>();
  {
    // The inner block ends this timing before the device's begins; the device's then also covers
    // captures and Present.
    FrameTiming::Scope buildTime(timing, FrameSpan::RenderBuild);
    BuildFrame(frame_);
  }
  FrameTiming::Scope deviceTime(timing, FrameSpan::DeviceRender);
  device.Render(frame_);
  // Captures read the frame back before Present, since swapping a window's buffers may leave its
  // pixels undefined.
  if (!captures_.empty()) {
    // Moved out first because a callback may request another capture: that one joins captures_ for
    // the next frame instead of growing the list being walked.
    std::vector<Capture> captures = std::move(captures_);
    captures_.clear();
    for (Capture& capture : captures) {
      if (capture.png) {
        std::string png;
        const bool ok = FrameCapture::Encode(device, png);
        // The bytes belong to this loop pass, so the callback must copy what it wants to keep.
        capture.png(ok ? &png : nullptr);
        continue;
      }
      const bool ok = FrameCapture::Capture(device, capture.path);
      if (!ok) scene_.GetLog().Warn("frame capture failed: " + capture.path);
      if (capture.done) capture.done(ok);
    }
  }
  device.Present();
}

void RenderWorld::RequestPng(std::function<void(const std::string* png)> done) {
  captures_.push_back({{}, {}, std::move(done)});
}

void RenderWorld::RequestCapture(std::string path, std::function<void(bool)> done) {
  captures_.push_back({std::move(path), std::move(done), {}});
}

}  // namespace dabble
