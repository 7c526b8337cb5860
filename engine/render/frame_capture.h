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
  // The PNG file's bytes, for a caller that writes the file itself; false if it cannot.
  static bool EncodePng(std::span<const Rgba32> pixels, int width, int height, std::string& png);
  // The device's last rendered frame as PNG bytes; false if it cannot be read.
  static bool Encode(RenderDevice& device, std::string& png);
  // Reads the device's last rendered frame and writes it; false if it cannot.
  static bool Capture(RenderDevice& device, const std::string& path);
};

}  // namespace dabble
