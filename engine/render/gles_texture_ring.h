#pragma once
// GlesTextureRing: the GL texture objects behind one Texture2D on the GLES device. A texture that
// only ever gets its first, whole upload keeps one. The first partial upload turns it into a ring
// of kSize copies; from then on each upload writes the copy that has been out of use longest and
// drawing reads that copy. So an upload never writes storage that a frame still in flight may read
// (which makes the driver finish those frames first), and each copy shows the texture's pixels as
// of its last upload.
//
// A copy whose turn comes has missed the uploads made into the others since it was last written.
// By default it catches up on the GPU: those rectangles are copied from the newest copy, and only
// the rectangles of this upload come from the texture's memory, so the bytes sent are the bytes
// changed; a mip chain is rebuilt only over the rectangles written, each level from the one above
// by a 2:1 linear blit, as glGenerateMipmap builds whole levels (sides that are not powers of two
// get every level rebuilt). The plain form (CatchUp::SendFromMemory) sends every missed rectangle
// from memory and rebuilds every level; both leave the same pixels in every copy.
//
// Needs the context current for every call; the destructor deletes the objects only while a
// context is current (otherwise they went with it).
#include <array>
#include <cstddef>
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

  enum class CatchUp : uint8_t { CopyFromNewest, SendFromMemory };

  // What an upload cost: pixel bytes passed to the driver from memory, and pixel bytes copied
  // on the GPU from one copy into another.
  struct Sent {
    size_t bytes = 0;
    size_t copiedBytes = 0;
  };

  explicit GlesTextureRing(CatchUp catchUp = CatchUp::CopyFromNewest) : catchUp_(catchUp) {}
  ~GlesTextureRing();
  GlesTextureRing(const GlesTextureRing&) = delete;
  GlesTextureRing& operator=(const GlesTextureRing&) = delete;

  // Allocates storage for every pixel and sets filter and wrap (the first upload; it drops the
  // extra copies of an earlier ring).
  Sent SendWhole(const Texture2D& texture);
  // Brings the next copy up to date with `rects` changed (inside the texture's bounds), as
  // described above, and makes it the one drawn. The first time, the other copies are made
  // from the one there is.
  Sent SendRects(const Texture2D& texture, const RectList& rects);
  // The GL name to draw with (0 before SendWhole).
  uint32_t Current() const { return names_[current_]; }

 private:
  void Release(int from);
  // Copies `rects` of level 0 from copy `from` into copy `to` on the GPU (those inside one of
  // `skip` are left out: they are about to be sent); returns the bytes copied.
  size_t CopyParts(int from, int to, const RectList& rects, const RectList& skip);
  // Rebuilds copy `copy`'s mip levels over `rects` of level 0.
  void UpdateMips(const Texture2D& texture, int copy, const RectList& rects);

  CatchUp catchUp_;
  std::array<uint32_t, kSize> names_{};
  // Per copy: what changed since it was last written.
  std::array<RectList, kSize> stale_{};
  int count_ = 0;
  int current_ = 0;
  // The source and target of GPU copies and mip blits, made on the first one.
  uint32_t readFramebuffer_ = 0;
  uint32_t drawFramebuffer_ = 0;
};

}  // namespace dabble
