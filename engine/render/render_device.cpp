/*
 * Keeps the device's record of textures seen and bytes sent. SyncTexture finds a texture's slot by
 * address, settles whether all of it or just its pending rectangles must go, and leaves the
 * transfer to the derived device's SendTexture. Pruning and releasing hand the stored handles back
 * through ReleaseTexture.
 */
#include "engine/render/render_device.h"

#include "engine/render/null_render_device.h"

namespace dabble {

std::unique_ptr<RenderDevice> RenderDevice::MakeDefault(Scene& scene) {
  return std::make_unique<NullRenderDevice>(scene);
}

size_t RenderDevice::SyncTexture(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return 0;
  auto it = textures_.find(texture.get());
  bool full = false;
  if (it == textures_.end()) {
    it = textures_.emplace(texture.get(), TextureSlot{texture, 0}).first;
    full = true;
  } else if (it->second.texture.expired() || it->second.texture.lock() != texture) {
    // Same address, a different texture: the old one is gone.
    if (it->second.handle) ReleaseTexture(it->second.handle);
    it->second = TextureSlot{texture, 0};
    full = true;
  }
  RectList rects = texture->TakePendingUpload();
  if (full) {
    rects.Clear();
    rects.Add(texture->Bounds());
  }
  if (rects.Empty()) return 0;
  // For the statistics alone: changes of 10 x 10 at (0, 0) and (100, 100) span 110 x 110 here but
  // stay two rectangles in `rects`.
  const RectInt rect = rects.Bounds();
  const size_t bytes = SendTexture(*texture, rects, full, it->second.handle);
  ++stats_.textureUploads;
  stats_.uploadedBytes += bytes;
  stats_.lastFrameUploadedBytes += bytes;
  stats_.lastUploadRect = rect;
  return bytes;
}

uint32_t RenderDevice::TextureHandle(const Texture2D& texture) const {
  auto it = textures_.find(&texture);
  return it != textures_.end() ? it->second.handle : 0;
}

void RenderDevice::PruneTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.texture.expired()) {
      if (it->second.handle) ReleaseTexture(it->second.handle);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// A derived device must call this before its own part is destroyed: ReleaseTexture is pure virtual
// here, so the base destructor could not reach its version.
void RenderDevice::ReleaseAllTextures() {
  for (auto& [texture, slot] : textures_) {
    if (slot.handle) ReleaseTexture(slot.handle);
  }
  textures_.clear();
}

void RenderDevice::BeginFrameStats() {
  ++stats_.frames;
  stats_.lastFrameDrawCalls = 0;
  stats_.lastFrameUploadedBytes = 0;
}

}  // namespace dabble
