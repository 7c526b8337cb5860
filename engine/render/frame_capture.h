#pragma once
// FrameCapture: writes frames to PNG files (stb_image_write).
#include <span>
#include <string>

#include "engine/math/color.h"

namespace dabble {

class RenderDevice;

class FrameCapture {
 public:
  // `pixels` bottom row first (as frames are read back); the file is written top row first.
  static bool WritePng(const std::string& path, std::span<const Rgba32> pixels, int width,
                       int height);
  // The PNG file's bytes for the same pixels; empty when the size does not match.
  static std::string EncodePng(std::span<const Rgba32> pixels, int width, int height);
  // Reads the device's last rendered frame and writes it; false if it cannot.
  static bool Capture(RenderDevice& device, const std::string& path);
};

}  // namespace dabble
