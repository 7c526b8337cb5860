#include "engine/render/gles_texture_ring.h"

#include <algorithm>

#include <SDL.h>

#include "engine/render/gl_api.h"

namespace dabble {
namespace {

void Allocate(GLuint name, const Texture2D& texture) {
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.Pixels().data());
  const bool point = texture.filter == FilterMode::Point;
  const GLint mag = point ? GL_NEAREST : GL_LINEAR;
  const GLint min =
      texture.HasMipChain() ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
  const GLint wrap = texture.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (texture.HasMipChain()) glGenerateMipmap(GL_TEXTURE_2D);
}

// Only the rectangles, read straight out of the texture's pixel memory; the mips once after.
void SendParts(GLuint name, const Texture2D& texture, const RectList& rects) {
  glBindTexture(GL_TEXTURE_2D, name);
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
  if (texture.HasMipChain()) glGenerateMipmap(GL_TEXTURE_2D);
}

size_t Bytes(long long pixels) { return static_cast<size_t>(pixels) * sizeof(Rgba32); }

}  // namespace

GlesTextureRing::~GlesTextureRing() {
  if (SDL_GL_GetCurrentContext()) Release(0);
}

void GlesTextureRing::Release(int from) {
  if (count_ > from) glDeleteTextures(count_ - from, names_.data() + from);
  for (int i = from; i < kSize; ++i) {
    names_[i] = 0;
    stale_[i].Clear();
  }
  count_ = std::min(count_, from);
}

size_t GlesTextureRing::SendWhole(const Texture2D& texture) {
  glActiveTexture(GL_TEXTURE0);
  if (count_ == 0) {
    glGenTextures(1, names_.data());
    count_ = 1;
  }
  Release(1);
  current_ = 0;
  stale_[0].Clear();
  Allocate(names_[0], texture);
  return Bytes(texture.Bounds().Area());
}

size_t GlesTextureRing::SendRects(const Texture2D& texture, const RectList& rects) {
  if (count_ == 0) return SendWhole(texture);
  glActiveTexture(GL_TEXTURE0);
  if (count_ == 1) {
    // The copies start from every pixel as it is now, so they are stale only where `rects` are.
    glGenTextures(kSize - 1, names_.data() + 1);
    for (int i = 1; i < kSize; ++i) Allocate(names_[i], texture);
    count_ = kSize;
    stale_[0] = rects;
    current_ = 1;
    return (kSize - 1) * Bytes(texture.Bounds().Area());
  }
  for (RectList& s : stale_) s.Add(rects);
  current_ = (current_ + 1) % count_;
  const RectList& sent = stale_[current_];
  SendParts(names_[current_], texture, sent);
  const size_t bytes = Bytes(sent.Area());
  stale_[current_].Clear();
  return bytes;
}

}  // namespace dabble
