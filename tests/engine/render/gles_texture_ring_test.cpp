// The two ways a copy of a texture ring catches up (copying on the GPU from the newest copy and
// rebuilding mips where written, or sending everything it missed from memory and rebuilding every
// mip level) must both leave the texture's memory in the copy that is drawn after every upload,
// and the same mip levels, read straight back from the texture.
#include "engine/render/gles_texture_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/gl_surface.h"

namespace dabble {
namespace {

constexpr int kSide = 64;

// Mip level `level` of texture `name`, row 0 first (as the texture's memory).
std::vector<Rgba32> ReadBack(GLuint name, int level = 0) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, level);
  const int side = kSide >> level;
  std::vector<Rgba32> pixels(static_cast<size_t>(side * side));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  return pixels;
}

TEST(GlesTextureRingTest, CopyingOnTheGpuAndSendingFromMemoryShowTheSamePixels) {
  std::string error;
  auto surface = GlSurface::Create({.width = 16, .height = 16, .offscreen = true}, &error);
  if (!surface) GTEST_SKIP() << "no offscreen GLES 3.0 context (EGL/Mesa missing?): " << error;
  for (const bool mips : {false, true}) {
    SCOPED_TRACE(mips ? "with a mip chain" : "without mips");
    Texture2D texture(kSide, kSide, mips);
    texture.Fill({10, 20, 30, 255});
    GlesTextureRing copying(GlesTextureRing::CatchUp::CopyFromNewest);
    GlesTextureRing plain(GlesTextureRing::CatchUp::SendFromMemory);
    copying.SendWhole(texture);
    plain.SendWhole(texture);

    // Each upload's stamps: adjacent, far apart, overlapping earlier ones, more rectangles than
    // a list keeps apart, the whole texture, and edges and corners.
    const std::vector<std::vector<RectInt>> uploads = {
        {{0, 0, 8, 8}},
        {{8, 0, 8, 8}},
        {{56, 56, 8, 8}},
        {{4, 4, 20, 20}, {40, 2, 6, 30}},
        {{0, 60, 4, 4}, {20, 20, 2, 2}, {30, 40, 3, 3}, {50, 10, 5, 5}, {60, 0, 4, 64}},
        {{1, 1, 1, 1}},
        {{0, 0, kSide, kSide}},
        {{33, 33, 10, 10}},
        {{10, 50, 12, 4}},
        {{33, 30, 4, 4}},
    };
    uint8_t shade = 0;
    for (size_t k = 0; k < uploads.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "upload " << k);
      RectList rects;
      auto pixels = texture.MutablePixels();
      for (const RectInt& r : uploads[k]) {
        shade = static_cast<uint8_t>(shade + 37);
        for (int y = r.y; y < r.YMax(); ++y) {
          for (int x = r.x; x < r.XMax(); ++x) {
            pixels[static_cast<size_t>(x + y * kSide)] = {shade, static_cast<uint8_t>(x * 4),
                                                          static_cast<uint8_t>(y * 4), 255};
          }
        }
        rects.Add(r);
      }
      const GlesTextureRing::Sent sentCopying = copying.SendRects(texture, rects);
      const GlesTextureRing::Sent sentPlain = plain.SendRects(texture, rects);
      EXPECT_EQ(sentCopying.bytes, static_cast<size_t>(rects.Area()) * 4) << "only what changed";
      EXPECT_EQ(sentPlain.copiedBytes, 0u);
      const std::vector<Rgba32> memory(texture.Pixels().begin(), texture.Pixels().end());
      EXPECT_TRUE(ReadBack(copying.Current()) == memory) << "copying on the GPU";
      EXPECT_TRUE(ReadBack(plain.Current()) == memory) << "sending from memory";
      // The plain form rebuilds every level with glGenerateMipmap; the other only where written.
      for (int level = 1; mips && (kSide >> level) > 0; ++level) {
        EXPECT_TRUE(ReadBack(copying.Current(), level) == ReadBack(plain.Current(), level))
            << "mip level " << level;
      }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

}  // namespace
}  // namespace dabble
