#pragma once
// NullRenderDevice: no GL. Keeps what the last frame would draw and the most recent texture
// rectangles it would upload, for tests and headless logic runs.
#include <deque>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace dabble {

class NullRenderDevice final : public RenderDevice {
 public:
  explicit NullRenderDevice(Scene& scene) : scene_(scene) {}

  struct Upload {
    std::string textureName;
    RectInt rect;      // spanning the rectangles sent
    size_t bytes = 0;  // of the rectangles themselves
    bool full = false;
  };
  // A summary of one drawn item.
  struct Draw {
    Shader shader = Shader::Lit;
    std::string materialName;
    DrawItem::Kind kind = DrawItem::Kind::Mesh;
    StencilMode stencil = StencilMode::None;
    uint32_t count = 0;
  };
  struct Frame {
    int width = 0, height = 0;
    size_t cameras = 0;
    std::vector<Draw> draws;  // opaque, masks, transparent of each camera, in order
    size_t overlayQuads = 0;
    size_t overlayCommands = 0;
  };

  bool DrawsPixels() const override { return false; }
  int TargetWidth() const override;
  int TargetHeight() const override;
  void Render(const RenderFrame& frame) override;
  bool ReadFrame(std::vector<Rgba32>&, int&, int&) override { return false; }
  void Present() override {}
  // A target that keeps the summary of the last frame drawn into it and has no pixels to read.
  std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) override;
  void RenderTo(const RenderFrame& frame, RenderTarget& target) override;

  // The uploads since the last ClearUploads, oldest first, but only the most recent
  // kKeptUploads of them, so that a session of any length keeps the same memory. Stats() counts
  // every upload.
  static constexpr size_t kKeptUploads = 256;
  const std::deque<Upload>& Uploads() const { return uploads_; }
  void ClearUploads() { uploads_.clear(); }
  const Frame& LastFrame() const { return last_; }
  // What the last RenderTo drew into `target` (a target of this device).
  static const Frame& LastFrameOf(const RenderTarget& target);

 protected:
  size_t SendTexture(const Texture2D& texture, const RectList& rects, bool full,
                     uint32_t& handle) override;
  void ReleaseTexture(uint32_t) override {}

 private:
  void Record(const DrawItem& item, Frame& into);
  // Records `frame` into `into` and sends its textures, as drawing it would.
  void RecordFrame(const RenderFrame& frame, Frame& into);

  Scene& scene_;
  std::deque<Upload> uploads_;
  Frame last_;
  uint32_t nextHandle_ = 1;
};

}  // namespace dabble
