#pragma once
// RenderDevice: the scene service that puts frames on a screen. Two implementations:
// GlesRenderDevice (OpenGL ES 3.0 over an SDL window / EGL) and NullRenderDevice (no GL; records
// what would be drawn and uploaded). `scene.Service<RenderDevice>()` gives the null device unless
// the platform installed the GLES one with `scene.SetService<RenderDevice>(...)` first.
//
// Each frame, RenderWorld (in the scene's Render phase) builds a RenderFrame and calls
// Render(frame), reads the frame back for any requested capture, then Present().
//
// Textures: devices send a texture's pixels when they draw it: the whole texture the first time
// the device sees it, afterwards only the rectangles pending from Texture2D::Upload(). SyncTexture
// does that at once. The bytes counted are those the device passes to the driver, which may be
// more than the rectangle (the GLES device's copies of a texture, GlesTextureRing).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/render/rect_int.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_target.h"
#include "engine/render/texture_2d.h"

namespace dabble {

struct RenderStats {
  uint64_t frames = 0;
  uint64_t drawCalls = 0;
  uint64_t textureUploads = 0;  // textures sent (each as one or a few rectangles)
  uint64_t uploadedBytes = 0;   // pixel bytes passed to the driver (or, null, that would be)
  uint64_t lastFrameDrawCalls = 0;
  uint64_t lastFrameUploadedBytes = 0;
  RectInt lastUploadRect;  // spanning the rectangles of the last texture sent
};

class RenderDevice : public SceneService {
 public:
  // The null device.
  static std::unique_ptr<RenderDevice> MakeDefault(Scene& scene);
  ~RenderDevice() override = default;

  // False for the null device: nothing reaches a screen and frames cannot be read back.
  virtual bool DrawsPixels() const = 0;
  // Size of the target in pixels (the window's drawable, or the screen for the null device).
  virtual int TargetWidth() const = 0;
  virtual int TargetHeight() const = 0;

  virtual void Render(const RenderFrame& frame) = 0;
  // The last rendered frame, bottom row first (false: nothing to read).
  virtual bool ReadFrame(std::vector<Rgba32>& pixels, int& width, int& height) = 0;
  // Shows the rendered frame (swaps buffers on a window).
  virtual void Present() = 0;

  // An offscreen picture of `width` x `height` pixels for RenderTo, multisampled with what
  // Multisampling() asks now (as much as the driver offers); nullptr for a size it cannot make.
  virtual std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) = 0;
  // Draws `frame` into `target` (made by this device) instead of the screen: its passes map onto
  // the whole target, and its overlay's screen pixels (frame.width x frame.height) do too. The
  // screen's last frame stays as it was, for ReadFrame and Present. Counts its draws, not a frame.
  virtual void RenderTo(const RenderFrame& frame, RenderTarget& target) = 0;

  // Sends the texture's pending rectangles, or all of it when this device has not seen it.
  // Returns the bytes passed to the driver.
  size_t SyncTexture(const std::shared_ptr<Texture2D>& texture);

  // Samples per pixel to draw frames with (multisampling smooths the edges of what is drawn);
  // 0 or 1: none. A device that draws uses at most what its driver offers, from the next frame
  // on; MultisampleSamples() is what it drew the last frame with (0 on the null device).
  void SetMultisampling(int samples) { multisampling_ = samples; }
  int Multisampling() const { return multisampling_; }
  virtual int MultisampleSamples() const { return 0; }

  const RenderStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

  // What the device keeps for the scene, for long runs to watch: the textures it has seen and
  // not yet released, and the vertex and index buffers it holds (none on the null device).
  size_t TextureCount() const { return textures_.size(); }
  virtual size_t BufferCount() const { return 0; }

 protected:
  // Implementation side of SyncTexture: `handle` is the device's own name for the texture
  // (0 the first time; set it). `full` sends every pixel (and allocates storage; `rects` is then
  // the whole texture). Returns the pixel bytes passed to the driver.
  virtual size_t SendTexture(const Texture2D& texture, const RectList& rects, bool full,
                             uint32_t& handle) = 0;
  // A texture this device had seen is gone.
  virtual void ReleaseTexture(uint32_t handle) = 0;
  // The device's handle of a texture it has seen (0 otherwise).
  uint32_t TextureHandle(const Texture2D& texture) const;
  // Releases the handles of textures that no longer exist.
  void PruneTextures();
  // Releases every handle (a device going away).
  void ReleaseAllTextures();
  void BeginFrameStats();

  RenderStats stats_;

 private:
  int multisampling_ = 0;
  struct TextureSlot {
    std::weak_ptr<Texture2D> texture;
    uint32_t handle = 0;
  };
  std::unordered_map<const Texture2D*, TextureSlot> textures_;
};

}  // namespace dabble
