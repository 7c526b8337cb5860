#pragma once
// GlSurface: an SDL window with an OpenGL ES 3.0 context (EGL), current on this thread.
// Offscreen surfaces use SDL's "offscreen" video driver (EGL pbuffer; Mesa llvmpipe without a
// display), so headless runs render exactly what a window would. The platform layer may use it
// for its window too (offscreen = false).
#include <memory>
#include <string>

struct SDL_Window;

namespace dabble {

class GlSurface {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    bool offscreen = true;
    bool resizable = false;
    bool vsync = false;
    std::string title = "dabble";
  };

  // Initialises SDL video (the offscreen driver when asked), asks for an ES 3.0 context with
  // depth 24 and stencil 8, creates window and context and makes it current.
  // nullptr with `error` set when any of it fails.
  static std::unique_ptr<GlSurface> Create(const Options& options, std::string* error);
  ~GlSurface();
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;

  SDL_Window* Window() const { return window_; }
  void* Context() const { return context_; }
  bool IsOffscreen() const { return offscreen_; }
  // Drawable size in pixels.
  int Width() const;
  int Height() const;

 private:
  GlSurface() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = true;
};

}  // namespace dabble
