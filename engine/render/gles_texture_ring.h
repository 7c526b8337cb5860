#pragma once
// GlesTextureRing: the GL texture objects behind one Texture2D on the GLES device. A texture that
// only ever gets its first, whole upload keeps one. The first partial upload turns it into a ring
// of kSize copies; from then on each upload writes the copy that has been out of use longest, with
// every rectangle changed since that copy was last written (each on its own), and drawing reads
// that copy. So an
// upload never writes storage that a frame still in flight may read (which makes the driver finish
// those frames first), and each copy shows the texture's pixels as of its last upload.
// Needs the context current for every call; the destructor deletes the objects only while a
// context is current (otherwise they went with it).
#include <array>
#include <cstdint>

#include "engine/render/rect_int.h"
#include "engine/render/rect_list.h"
#include "engine/render/texture_2d.h"

namespace dabble {

class GlesTextureRing {
 public:
  // The device lets at most kSize - 1 frames be in flight (it waits for the end of the frame
  // before those), so the copy whose turn it is has no reader left.
  static constexpr int kSize = 3;

  GlesTextureRing() = default;
  ~GlesTextureRing();
  GlesTextureRing(const GlesTextureRing&) = delete;
  GlesTextureRing& operator=(const GlesTextureRing&) = delete;

  // Allocates storage for every pixel and sets filter and wrap (the first upload; it drops the
  // extra copies of an earlier ring). Each returns the pixel bytes passed to the driver.
  size_t SendWhole(const Texture2D& texture);
  // Sends `rects` (inside the texture's bounds) as described above: the first time every pixel
  // of each new copy, afterwards the copy's changed rectangles, which hold `rects`.
  size_t SendRects(const Texture2D& texture, const RectList& rects);
  // The GL name to draw with (0 before SendWhole).
  uint32_t Current() const { return names_[current_]; }

 private:
  void Release(int from);

  std::array<uint32_t, kSize> names_{};
  // Per copy: what changed since it was last written.
  std::array<RectList, kSize> stale_{};
  int count_ = 0;
  int current_ = 0;
};

}  // namespace dabble
