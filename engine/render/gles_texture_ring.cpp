#include "engine/render/gles_texture_ring.h"

#include <algorithm>

#include <SDL.h>

#include "engine/render/gl_api.h"

namespace dabble {
namespace {

// Storage for every pixel (from memory, or left undefined for a GPU copy to fill), filter and
// wrap.
void Allocate(GLuint name, const Texture2D& texture, bool withPixels) {
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, withPixels ? texture.Pixels().data() : nullptr);
  const bool point = texture.filter == FilterMode::Point;
  const GLint mag = point ? GL_NEAREST : GL_LINEAR;
  const GLint min =
      texture.HasMipChain() ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
  const GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Only the rectangles, read straight out of the texture's pixel memory (into the bound texture).
void SendParts(const Texture2D& texture, const RectList& rects) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
  for (const RectInt& rect : rects.Rects()) {
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, rect.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, rect.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, texture.Pixels().data());
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void GenerateMips(const Texture2D& texture) {
  if (texture.HasMipChain()) glGenerateMipmap(GL_TEXTURE_2D);
}

size_t Bytes(long long pixels) { return static_cast<size_t>(pixels) * sizeof(Rgba32); }

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

bool Inside(const RectInt& rect, const RectList& list) {
  const auto& rects = list.Rects();
  return std::any_of(rects.begin(), rects.end(),
                     [&](const RectInt& r) { return RectInt::Intersect(r, rect) == rect; });
}

}  // namespace

GlesTextureRing::~GlesTextureRing() {
  if (SDL_GL_GetCurrentContext()) {
    Release(0);
    const GLuint framebuffers[] = {readFramebuffer_, drawFramebuffer_};
    glDeleteFramebuffers(2, framebuffers);
  }
}

void GlesTextureRing::Release(int from) {
  if (count_ > from) glDeleteTextures(count_ - from, names_.data() + from);
  for (int i = from; i < kSize; ++i) {
    names_[i] = 0;
    stale_[i].Clear();
  }
  count_ = std::min(count_, from);
}

size_t GlesTextureRing::CopyParts(int from, int to, const RectList& rects, const RectList& skip) {
  // The frame's own framebuffer stays bound for drawing; only the read binding moves, and back.
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  if (!readFramebuffer_) glGenFramebuffers(1, &readFramebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, names_[from], 0);
  glBindTexture(GL_TEXTURE_2D, names_[to]);
  size_t bytes = 0;
  for (const RectInt& r : rects.Rects()) {
    if (Inside(r, skip)) continue;
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.x, r.y, r.width, r.height);
    bytes += Bytes(r.Area());
  }
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  return bytes;
}

void GlesTextureRing::UpdateMips(const Texture2D& texture, int copy, const RectList& rects) {
  if (!texture.HasMipChain() || rects.Empty()) return;
  int width = texture.Width(), height = texture.Height();
  if (!PowerOfTwo(width) || !PowerOfTwo(height)) {
    glBindTexture(GL_TEXTURE_2D, names_[copy]);
    glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  // A blit is clipped by the scissor box and (in some drivers) masked by the colour mask: both
  // are set for it and put back, with the frame's framebuffer bindings.
  GLint read = 0, draw = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!readFramebuffer_) glGenFramebuffers(1, &readFramebuffer_);
  if (!drawFramebuffer_) glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
  std::array<RectInt, RectList::kMax> above{};
  const size_t count = rects.Rects().size();
  std::copy(rects.Rects().begin(), rects.Rects().end(), above.begin());
  for (int level = 1; width > 1 || height > 1; ++level) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const int sx = width / w, sy = height / h;  // 2, or 1 along a side already 1 texel
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, names_[copy],
                           level - 1);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, names_[copy],
                           level);
    for (size_t i = 0; i < count; ++i) {
      // The texels of this level that the changed ones above fall into, and the ones above that
      // make them.
      const RectInt& r = above[i];
      const int x0 = r.x / sx, y0 = r.y / sy;
      const int x1 = std::min(w, (r.XMax() + sx - 1) / sx),
                y1 = std::min(h, (r.YMax() + sy - 1) / sy);
      glBlitFramebuffer(x0 * sx, y0 * sy, x1 * sx, y1 * sy, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
      above[i] = {x0, y0, x1 - x0, y1 - y0};
    }
    width = w;
    height = h;
  }
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

GlesTextureRing::Sent GlesTextureRing::SendWhole(const Texture2D& texture) {
  glActiveTexture(GL_TEXTURE0);
  if (count_ == 0) {
    glGenTextures(1, names_.data());
    count_ = 1;
  }
  Release(1);
  current_ = 0;
  stale_[0].Clear();
  Allocate(names_[0], texture, true);
  GenerateMips(texture);
  return {.bytes = Bytes(texture.Bounds().Area())};
}

GlesTextureRing::Sent GlesTextureRing::SendRects(const Texture2D& texture, const RectList& rects) {
  if (count_ == 0) return SendWhole(texture);
  glActiveTexture(GL_TEXTURE0);
  Sent sent;
  if (count_ == 1) {
    // The other copies start from every pixel as it is now, so they are stale only where `rects`
    // are; copy 1 becomes the one drawn, copy 2 is left to catch up when its turn comes.
    glGenTextures(kSize - 1, names_.data() + 1);
    count_ = kSize;
    RectList whole;
    whole.Add(texture.Bounds());
    for (int i = 1; i < kSize; ++i) {
      if (catchUp_ == CatchUp::SendFromMemory) {
        Allocate(names_[i], texture, true);
        sent.bytes += Bytes(texture.Bounds().Area());
        GenerateMips(texture);
        continue;
      }
      Allocate(names_[i], texture, false);
      sent.copiedBytes += CopyParts(0, i, whole, {});
      GenerateMips(texture);  // CopyParts left the copy bound
      stale_[i] = rects;
    }
    stale_[0] = rects;
    current_ = 1;
    if (catchUp_ == CatchUp::CopyFromNewest) {
      glBindTexture(GL_TEXTURE_2D, names_[1]);
      SendParts(texture, rects);
      sent.bytes += Bytes(rects.Area());
      UpdateMips(texture, 1, rects);
      stale_[1].Clear();
    }
    return sent;
  }
  const int newest = current_;
  current_ = (current_ + 1) % count_;
  RectList& missed = stale_[current_];
  if (catchUp_ == CatchUp::CopyFromNewest) {
    // The newest copy holds every missed rectangle; this upload's come from memory after.
    sent.copiedBytes = CopyParts(newest, current_, missed, rects);
    glBindTexture(GL_TEXTURE_2D, names_[current_]);
    SendParts(texture, rects);
    sent.bytes = Bytes(rects.Area());
    missed.Add(rects);
    UpdateMips(texture, current_, missed);
  } else {
    missed.Add(rects);
    glBindTexture(GL_TEXTURE_2D, names_[current_]);
    SendParts(texture, missed);
    sent.bytes = Bytes(missed.Area());
    GenerateMips(texture);
  }
  missed.Clear();
  for (int i = 0; i < count_; ++i) {
    if (i != current_) stale_[i].Add(rects);
  }
  return sent;
}

}  // namespace dabble
