#include "engine/render/null_render_device.h"

namespace dabble {

int NullRenderDevice::TargetWidth() const { return scene_.GetScreen().width; }
int NullRenderDevice::TargetHeight() const { return scene_.GetScreen().height; }

size_t NullRenderDevice::SendTexture(const Texture2D& texture, const RectList& rects, bool full,
                                     uint32_t& handle) {
  if (!handle) handle = nextHandle_++;
  if (uploads_.size() == kKeptUploads) uploads_.pop_front();
  const size_t bytes = static_cast<size_t>(rects.Area()) * sizeof(Rgba32);
  uploads_.push_back({texture.name, rects.Bounds(), bytes, full});
  return bytes;
}

void NullRenderDevice::Record(const DrawItem& item) {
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
  last_.draws.push_back(std::move(draw));
  ++stats_.drawCalls;
  ++stats_.lastFrameDrawCalls;
}

void NullRenderDevice::Render(const RenderFrame& frame) {
  BeginFrameStats();
  PruneTextures();
  last_ = {};
  last_.width = frame.width;
  last_.height = frame.height;
  last_.cameras = frame.cameras.size();
  for (const CameraPass& pass : frame.cameras) {
    for (const DrawItem& item : pass.opaque) Record(item);
    for (const DrawItem& item : pass.masks) Record(item);
    for (const DrawItem& item : pass.transparent) Record(item);
  }
  for (const QuadCommand2D& command : frame.overlay.Commands()) {
    SyncTexture(command.texture);
    ++stats_.drawCalls;
    ++stats_.lastFrameDrawCalls;
  }
  last_.overlayQuads = frame.overlay.QuadCount();
  last_.overlayCommands = frame.overlay.Commands().size();
}

}  // namespace dabble
