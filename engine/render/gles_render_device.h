#pragma once
// GlesRenderDevice: the render device on OpenGL ES 3.0 (functions through libepoxy), drawing
// into the default framebuffer of an SDL window whose context is current (see GlSurface).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_device.h"

struct SDL_Window;

namespace dabble {

class GlesRenderDevice final : public RenderDevice {
 public:
  // Compiles the shaders on the current context. nullptr with `error` set when the context is
  // not GLES 3.0 or better, or a shader fails to build.
  static std::unique_ptr<GlesRenderDevice> Create(Scene& scene, SDL_Window* window,
                                                  std::string* error);
  ~GlesRenderDevice() override;

  bool DrawsPixels() const override { return true; }
  int TargetWidth() const override;
  int TargetHeight() const override;
  void Render(const RenderFrame& frame) override;
  bool ReadFrame(std::vector<Rgba32>& pixels, int& width, int& height) override;
  void Present() override;

  // "GL_RENDERER | GL_VERSION", for logs.
  std::string Description() const;

  struct Impl;

 protected:
  void SendTexture(const Texture2D& texture, const RectInt& rect, bool full,
                   uint32_t& handle) override;
  void ReleaseTexture(uint32_t handle) override;

 private:
  GlesRenderDevice(Scene& scene, SDL_Window* window);
  Scene& scene_;
  SDL_Window* window_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dabble
