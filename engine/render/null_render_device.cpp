/*
 * Walks a frame as a drawing device would, but only writes down summaries and counts. Render and
 * RenderTo both go through RecordFrame, which replaces the previous summary, records each camera's
 * items and passes their textures to SyncTexture. SendTexture logs an upload instead of performing
 * it.
 */
#include "engine/render/null_render_device.h"

namespace dabble {
namespace {

// Holds the summary that RenderTo writes and LastFrameOf reads back.
class NullRenderTarget final : public RenderTarget {
 public:
  NullRenderTarget(int width, int height) : RenderTarget(width, height) {}
  int Samples() const override { return 0; }
  void Resolve() override {}
  bool Read(std::vector<Rgba32>&) override { return false; }
  NullRenderDevice::Frame last;
};

}  // namespace

int NullRenderDevice::TargetWidth() const { return scene_.GetScreen().width; }
int NullRenderDevice::TargetHeight() const { return scene_.GetScreen().height; }

size_t NullRenderDevice::SendTexture(const Texture2D& texture, const RectList& rects, bool full,
                                     uint32_t& handle) {
  // Handles start at 1 because 0 means the texture has none yet; later uploads keep the same
  // handle.
  if (!handle) handle = nextHandle_++;
  if (uploads_.size() == kKeptUploads) uploads_.pop_front();
  // Two separate 10 x 10 rectangles count as 200 pixels here, however large the bounds logged with
  // them.
  const size_t bytes = static_cast<size_t>(rects.Area()) * sizeof(Rgba32);
  uploads_.push_back({texture.name, rects.Bounds(), bytes, full});
  return bytes;
}

// Copies names and values rather than keeping the item, so the summary outlives the material.
// Without a material the shader and name keep their defaults.
void NullRenderDevice::Record(const DrawItem& item, Frame& into) {
  Draw draw;
  if (item.material) {
    draw.shader = item.material->GetShader();
    draw.materialName = item.material->name;
    for (const auto& [name, texture] : item.material->Textures()) SyncTexture(texture);
  }
  if (item.texture) SyncTexture(item.texture);
  draw.kind = item.kind;
  draw.stencil = item.stencil;
  draw.count = item.count;
  into.draws.push_back(std::move(draw));
  ++stats_.drawCalls;
  ++stats_.lastFrameDrawCalls;
}

void NullRenderDevice::Render(const RenderFrame& frame) {
  BeginFrameStats();
  PruneTextures();
  RecordFrame(frame, last_);
}

void NullRenderDevice::RecordFrame(const RenderFrame& frame, Frame& into) {
  into = {};
  into.width = frame.width;
  into.height = frame.height;
  into.cameras = frame.cameras.size();
  for (const CameraPass& pass : frame.cameras) {
    for (const DrawItem& item : pass.opaque) Record(item, into);
    for (const DrawItem& item : pass.masks) Record(item, into);
    for (const DrawItem& item : pass.transparent) Record(item, into);
  }
  // Overlay commands count as draw calls but add no entry to `draws`.
  for (const QuadCommand2D& command : frame.overlay.Commands()) {
    SyncTexture(command.texture);
    ++stats_.drawCalls;
    ++stats_.lastFrameDrawCalls;
  }
  into.overlayQuads = frame.overlay.QuadCount();
  into.overlayCommands = frame.overlay.Commands().size();
}

std::unique_ptr<RenderTarget> NullRenderDevice::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_unique<NullRenderTarget>(width, height);
}

// Unlike Render, this neither begins new frame statistics nor prunes textures, so its draw calls
// add to the current counters. The cast is unchecked: the target must come from this device's
// CreateRenderTarget.
void NullRenderDevice::RenderTo(const RenderFrame& frame, RenderTarget& target) {
  RecordFrame(frame, static_cast<NullRenderTarget&>(target).last);
}

const NullRenderDevice::Frame& NullRenderDevice::LastFrameOf(const RenderTarget& target) {
  return static_cast<const NullRenderTarget&>(target).last;
}

}  // namespace dabble
