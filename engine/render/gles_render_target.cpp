#include "engine/render/gles_render_target.h"

#include <algorithm>

#include <SDL.h>

#include "engine/render/gl_api.h"

namespace dabble {
namespace {

// A framebuffer of a colour and a depth-stencil renderbuffer; false when it is not complete.
bool MakeFramebuffer(int width, int height, int samples, GLuint& fbo, GLuint& color,
                     GLuint& depth) {
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

}  // namespace

std::unique_ptr<GlesRenderTarget> GlesRenderTarget::Create(int width, int height, int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
  if (width <= 0 || height <= 0 || width > most || height > most) return nullptr;
  std::unique_ptr<GlesRenderTarget> target(new GlesRenderTarget(width, height));
  GlesRenderTarget& t = *target;
  if (!MakeFramebuffer(width, height, 0, t.fbo_, t.color_, t.depth_)) return nullptr;
  GLint offered = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &offered);
  samples = std::min(samples, static_cast<int>(offered));
  if (samples >= 2) {
    // A driver that cannot multisample at this size still gets the picture, unsmoothed.
    if (MakeFramebuffer(width, height, samples, t.msFbo_, t.msColor_, t.msDepth_)) {
      t.samples_ = samples;
    } else {
      glDeleteFramebuffers(1, &t.msFbo_);
      const GLuint buffers[] = {t.msColor_, t.msDepth_};
      glDeleteRenderbuffers(2, buffers);
      t.msFbo_ = t.msColor_ = t.msDepth_ = 0;
    }
  }
  return target;
}

GlesRenderTarget::~GlesRenderTarget() {
  if (SDL_GL_GetCurrentContext()) Release();
}

void GlesRenderTarget::Release() {
  const GLuint framebuffers[] = {fbo_, msFbo_};
  glDeleteFramebuffers(2, framebuffers);
  const GLuint buffers[] = {color_, depth_, msColor_, msDepth_};
  glDeleteRenderbuffers(4, buffers);
}

void GlesRenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
}

void GlesRenderTarget::FinishDrawing() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Under way now, so that a read some frames later finds it done. The resolve is left for later
  // (Resolve, or the read): on some drivers (llvmpipe) it waits for the drawing.
  glFlush();
  drawn_ = true;
  resolved_ = msFbo_ == 0;
}

void GlesRenderTarget::Resolve() {
  if (!drawn_ || resolved_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
  glDisable(GL_SCISSOR_TEST);  // a blit is clipped by the scissor box
  glBlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  const GLenum spent[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
  glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, spent);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFlush();
  resolved_ = true;
}

bool GlesRenderTarget::Read(std::vector<Rgba32>& pixels) {
  if (!drawn_) return false;
  while (glGetError() != GL_NO_ERROR) {}
  Resolve();
  pixels.resize(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace dabble
