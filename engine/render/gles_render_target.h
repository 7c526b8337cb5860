#pragma once
// GlesRenderTarget: the GLES device's RenderTarget. A framebuffer with a colour (RGBA8) and a
// depth-stencil renderbuffer of the target's size; with multisampling, frames are drawn into a
// second, multisampled framebuffer, resolved into the first by Resolve (or the first Read after
// drawing), so Read always sees the smoothed picture. Needs the device's context current for every
// call; the destructor deletes the objects only while a context is current (otherwise they went
// with it).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_target.h"

namespace dabble {

class GlesRenderTarget final : public RenderTarget {
 public:
  // `samples` below 2: no multisampling. nullptr when the size is not positive or past the
  // driver's limits, or the framebuffers are not complete.
  static std::unique_ptr<GlesRenderTarget> Create(int width, int height, int samples);
  ~GlesRenderTarget() override;

  int Samples() const override { return samples_; }
  void Resolve() override;
  bool Read(std::vector<Rgba32>& pixels) override;

  // Binds the framebuffer to draw into (the multisampled one when there is one).
  void BindForDrawing() const;
  // Binds the window's framebuffer again and sends what was drawn on its way.
  void FinishDrawing();

 private:
  GlesRenderTarget(int width, int height) : RenderTarget(width, height) {}
  void Release();

  uint32_t fbo_ = 0, color_ = 0, depth_ = 0;        // the picture
  uint32_t msFbo_ = 0, msColor_ = 0, msDepth_ = 0;  // multisampled, drawn into first
  int samples_ = 0;
  bool drawn_ = false;
  bool resolved_ = false;
};

}  // namespace dabble
