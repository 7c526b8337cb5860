/*
 * Keeps a texture's pixels in memory and tracks which rectangles still have to reach the device.
 * Writers change pixels_ and add to dirty_; Upload moves dirty_ into pending_, and
 * TakePendingUpload hands pending_ over and empties it.
 */
#include "engine/render/texture_2d.h"

#include <algorithm>
#include <cstring>

#include "engine/core/assert.h"

namespace dabble {

// Negative sizes become 0 before the pixel count is computed. The count uses width_ and height_,
// so those members must stay declared ahead of pixels_.
Texture2D::Texture2D(int width, int height, bool mipChain)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      mipChain_(mipChain),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
  DABBLE_ASSERT(width > 0 && height > 0, "texture size must be positive");
}

Texture2D::Texture2D(int width, int height, std::vector<Rgba32> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), mipChain_(false) {
  DABBLE_ASSERT(width > 0 && height > 0, "texture size must be positive");
  if (pixels.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
    pixels_ = std::move(pixels);
  } else {
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Rgba32{});
  }
}

std::vector<RgbaF> Texture2D::GetPixels() const {
  std::vector<RgbaF> out(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) out[i] = ToRgbaF(pixels_[i]);
  return out;
}

Rgba32 Texture2D::GetPixel(int x, int y) const {
  // With a zero size the upper bounds below would be -1, under the lower bound, which std::clamp
  // does not allow.
  if (pixels_.empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_];
}

void Texture2D::MarkDirty(const RectInt& rect) { dirty_.Add(RectInt::Intersect(rect, Bounds())); }

bool Texture2D::Write(std::span<const Rgba32> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  std::memcpy(pixels_.data(), pixels.data(), pixels.size_bytes());
  MarkAllDirty();
  return true;
}

bool Texture2D::Write(std::span<const RgbaF> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = ToRgba32(pixels[i]);
  MarkAllDirty();
  return true;
}

bool Texture2D::SetPixels(const RectInt& rect, std::span<const Rgba32> block) {
  // The intersection differs from rect as soon as any part sticks out, so such a block is refused
  // whole, not clipped.
  if (rect.Empty() || RectInt::Intersect(rect, Bounds()) != rect ||
      block.size() != static_cast<size_t>(rect.Area())) {
    return false;
  }
  // Copies row by row because the strides differ: in a texture 8 wide, a block at (2, 1) starts at
  // element 10 and its next row at 18.
  for (int row = 0; row < rect.height; ++row) {
    std::memcpy(&pixels_[static_cast<size_t>(rect.x) + static_cast<size_t>(rect.y + row) * width_],
                &block[static_cast<size_t>(row) * rect.width], sizeof(Rgba32) * rect.width);
  }
  MarkDirty(rect);
  return true;
}

void Texture2D::SetPixel(int x, int y, Rgba32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_] = color;
  MarkDirty({x, y, 1, 1});
}

void Texture2D::Fill(Rgba32 color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  MarkAllDirty();
}

void Texture2D::Upload() {
  pending_.Add(dirty_);
  dirty_.Clear();
  ++uploadCount_;
}

RectList Texture2D::TakePendingUpload() {
  const RectList rects = pending_;
  pending_.Clear();
  return rects;
}

}  // namespace dabble
