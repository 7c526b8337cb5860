/*
 * Decodes an image file to four bytes a pixel through stb_image and copies the rows out in reverse
 * order, writing the caller's pixels and size only after decoding has succeeded.
 */
#include "engine/scene/png_file.h"

#include <algorithm>
#include <memory>

#include <stb_image.h>

namespace dabble {

bool ReadPngFile(const std::filesystem::path& path, std::vector<Rgba32>& pixels, int& width,
                 int& height, std::string& error) {
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 4),
                                                 stbi_image_free);
  if (!data || w <= 0 || h <= 0) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return false;
  }
  static_assert(sizeof(Rgba32) == 4);
  const auto* in = reinterpret_cast<const Rgba32*>(data.get());
  const size_t row = static_cast<size_t>(w);
  pixels.resize(row * static_cast<size_t>(h));
  // Row 0 of a texture is v = 0, the bottom; image files start at the top.
  for (int y = 0; y < h; ++y) {
    // With h = 3, y = 0 copies file row 2, y = 1 copies row 1 and y = 2 copies row 0.
    std::copy_n(in + row * static_cast<size_t>(h - 1 - y), row,
                pixels.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
  }
  width = w;
  height = h;
  return true;
}

}  // namespace dabble
