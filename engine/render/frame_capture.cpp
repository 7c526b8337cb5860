/*
 * Turns frames read back from a render device into PNG data, in a file or in a string. Both ways
 * go through FlipRows first, which also checks the size, and a failure at any step comes back as
 * false.
 */
#include "engine/render/frame_capture.h"

#include <algorithm>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/render/render_device.h"

namespace dabble {

namespace {

// Frames come bottom row first; PNG rows go top first.
bool FlipRows(std::span<const Rgba32> pixels, int width, int height, std::vector<Rgba32>& flipped) {
  // The signs are checked before the casts, since a negative size would become a huge size_t.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  // stb is told 4 channels and a stride of width * 4, so a pixel must be exactly four bytes.
  static_assert(sizeof(Rgba32) == 4);
  flipped.resize(pixels.size());
  const size_t row = static_cast<size_t>(width);
  for (int y = 0; y < height; ++y) {
    // With height 3, row 0 takes source row 2 and row 2 takes source row 0.
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row * (height - 1 - y)), row,
                flipped.begin() + static_cast<ptrdiff_t>(row * y));
  }
  return true;
}

}  // namespace

bool FrameCapture::WritePng(const std::string& path, std::span<const Rgba32> pixels, int width,
                            int height) {
  std::vector<Rgba32> flipped;
  return FlipRows(pixels, width, height, flipped) &&
         stbi_write_png(path.c_str(), width, height, 4, flipped.data(), width * 4) != 0;
}

bool FrameCapture::EncodePng(std::span<const Rgba32> pixels, int width, int height,
                             std::string& png) {
  std::vector<Rgba32> flipped;
  if (!FlipRows(pixels, width, height, flipped)) return false;
  // Cleared only once the input has passed, so a rejected frame leaves the caller's string as it
  // was.
  png.clear();
  // Without captures the lambda converts to the C callback stb wants; the string travels through
  // the context pointer.
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                           static_cast<size_t>(size));
  };
  return stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), width * 4) != 0;
}

bool FrameCapture::Encode(RenderDevice& device, std::string& png) {
  std::vector<Rgba32> pixels;
  int width = 0, height = 0;
  return device.ReadFrame(pixels, width, height) && EncodePng(pixels, width, height, png);
}

bool FrameCapture::Capture(RenderDevice& device, const std::string& path) {
  std::vector<Rgba32> pixels;
  int width = 0, height = 0;
  if (!device.ReadFrame(pixels, width, height)) return false;
  return WritePng(path, pixels, width, height);
}

}  // namespace dabble
