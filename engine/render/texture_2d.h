#pragma once
// Texture2D: an RGBA 8-bit texture whose pixels live in memory (an asset, held through
// std::shared_ptr). Pixel (x, y) is element x + y * width; row 0 is texture coordinate v = 0.
//
// Writing and uploading:
//   - Write(pixels) replaces every pixel and marks the whole texture changed;
//     SetPixels(rect, block) / SetPixel mark what they touch;
//     MutablePixels() gives the pixel memory itself: write into it, then MarkDirty(rect).
//   - Upload() hands the rectangles changed since the previous Upload to the render device,
//     which sends only those (the whole texture the first time a device sees it). Changes are
//     kept as a few rectangles (RectList), so changes far apart are not sent as the rectangle
//     spanning them; those of several Uploads before the device sends them are merged.
//   Changes not followed by Upload() stay in memory only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/rect_int.h"
#include "engine/render/rect_list.h"

namespace dabble {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Clamp, Repeat };

class Texture2D {
 public:
  // A width x height texture of transparent black pixels. `mipChain` asks the device for
  // mipmaps (regenerated on each upload); off by default.
  Texture2D(int width, int height, bool mipChain = false);
  // A width x height texture holding `pixels` (width * height of them, or it is transparent
  // black), taken without a copy.
  Texture2D(int width, int height, std::vector<Rgba32> pixels);

  std::string name;
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Clamp;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasMipChain() const { return mipChain_; }
  RectInt Bounds() const { return {0, 0, width_, height_}; }

  // ---- reading ----
  std::span<const Rgba32> Pixels() const { return pixels_; }
  std::vector<Rgba32> GetPixels32() const { return pixels_; }
  std::vector<RgbaF> GetPixels() const;  // each byte / 255
  Rgba32 GetPixel(int x, int y) const;   // clamped to the texture

  // ---- writing (in memory) ----
  // Writable pixel memory; call MarkDirty with what you changed.
  std::span<Rgba32> MutablePixels() { return pixels_; }
  // Adds `rect` (clipped to the texture) to the changed rectangles.
  void MarkDirty(const RectInt& rect);
  void MarkAllDirty() { MarkDirty(Bounds()); }
  // Replaces every pixel; `pixels` must hold Width() * Height() elements (otherwise nothing).
  bool Write(std::span<const Rgba32> pixels);
  bool Write(std::span<const RgbaF> pixels);  // converted with ToRgba32
  // Writes a row-major block of rect.width * rect.height pixels at rect (must lie inside).
  bool SetPixels(const RectInt& rect, std::span<const Rgba32> block);
  void SetPixel(int x, int y, Rgba32 color);  // ignored outside the texture
  void Fill(Rgba32 color);

  // ---- uploading ----
  // The changed rectangles become pending for the device; the changed ones are reset.
  void Upload();
  // The rectangles spanning the changed and the pending ones.
  RectInt DirtyRect() const { return dirty_.Bounds(); }
  RectInt PendingUpload() const { return pending_.Bounds(); }
  // Device side: the pending rectangles, now cleared.
  RectList TakePendingUpload();
  // Counts Upload() calls; a device can tell whether anything was asked since it last looked.
  uint64_t UploadCount() const { return uploadCount_; }

 private:
  int width_;
  int height_;
  bool mipChain_;
  std::vector<Rgba32> pixels_;
  RectList dirty_;
  RectList pending_;
  uint64_t uploadCount_ = 0;
};

}  // namespace dabble
