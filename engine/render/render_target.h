#pragma once
// RenderTarget: an offscreen picture of a fixed size that a render device draws a frame into
// instead of its screen (RenderDevice::RenderTo), with the device's multisampling resolved into
// it, and whose pixels can then be read back. Made by RenderDevice::CreateRenderTarget; it belongs
// to that device and must go before the device does.
#include <vector>

#include "engine/math/color.h"

namespace dabble {

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Samples per pixel frames are drawn into it with (0: none; always 0 on the null device).
  virtual int Samples() const = 0;
  // Gets the last frame drawn into it ready to read (resolving its samples) without waiting
  // for it. Optional: Read does it when it has not been done. On drivers that would otherwise
  // wait for the drawing, calling it a frame or two after drawing and reading some frames after
  // that keeps both from waiting.
  virtual void Resolve() = 0;
  // The pixels of the last frame drawn into it, bottom row first. False when there is nothing
  // to read: nothing drawn yet, or a device that draws nothing (the null device).
  virtual bool Read(std::vector<Rgba32>& pixels) = 0;

 protected:
  RenderTarget(int width, int height) : width_(width), height_(height) {}

 private:
  int width_;
  int height_;
};

}  // namespace dabble
