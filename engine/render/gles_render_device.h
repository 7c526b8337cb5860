#pragma once
// GlesRenderDevice: the render device on OpenGL ES 3.0 (functions through libepoxy), drawing
// into the default framebuffer of an SDL window whose context is current (see GlSurface).
// A frame starts once the frame two before it is done (a fence), and partial texture uploads go
// to the copy of a GlesTextureRing that no frame in flight reads, so they never wait for the GPU.
// With multisampling asked for, a frame is drawn into a multisampled framebuffer of the window's
// size and resolved into the window's at its end, so read-back and presenting see the smoothed
// frame; a driver that cannot resolve into the window's format gets frames without.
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
  static std::unique_ptr<GlesRenderDevice> Create(SDL_Window* window, std::string* error);
  ~GlesRenderDevice() override;

  bool DrawsPixels() const override { return true; }
  int TargetWidth() const override;
  int TargetHeight() const override;
  void Render(const RenderFrame& frame) override;
  bool ReadFrame(std::vector<Rgba32>& pixels, int& width, int& height) override;
  void Present() override;
  std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height) override;
  void RenderTo(const RenderFrame& frame, RenderTarget& target) override;
  // Two per mesh drawn (vertices, indices) and the three of the quad paths.
  size_t BufferCount() const override;
  int MultisampleSamples() const override;

  // "GL_RENDERER | GL_VERSION", for logs.
  std::string Description() const;

  struct Impl;

 protected:
  size_t SendTexture(const Texture2D& texture, const RectList& rects, bool full,
                     uint32_t& handle) override;
  void ReleaseTexture(uint32_t handle) override;

 private:
  explicit GlesRenderDevice(SDL_Window* window);

  // The steps of Render, in order (RenderTo draws with the last three of them).
  void BeginFrame(const RenderFrame& frame, int width, int height);
  void PrepareDrawing(const RenderFrame& frame, int width, int height);
  void DrawFrame(const RenderFrame& frame, int width, int height);
  void SendWorldQuads(const RenderFrame& frame);
  void DrawPass(const CameraPass& pass, const RenderFrame& frame);
  void DrawOverlay(const RenderFrame& frame, int width, int height);
  // What they draw with.
  void DrawPassItem(const DrawItem& item, const glm::mat4& viewProjection,
                    const RenderFrame& frame);
  void DrawMesh(const DrawItem& item, const glm::mat4& viewProjection, const RenderFrame& frame);
  void DrawQuads(const DrawItem& item, const glm::mat4& viewProjection);
  // Sends what is pending of `texture` (or `fallback` when it is null) and binds it to `unit`.
  void BindTexture(int unit, const std::shared_ptr<Texture2D>& texture,
                   const std::shared_ptr<Texture2D>& fallback);
  void CountDraw();

  SDL_Window* window_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dabble
