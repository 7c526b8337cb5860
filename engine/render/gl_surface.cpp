/*
 * Sets up SDL video, a window and a GLES 3.0 context as one owned object, and takes them down
 * again in reverse. Create leaves the context current, which the GLES render device requires
 * before it can be created.
 */
#include "engine/render/gl_surface.h"

#include <SDL.h>

#include <cstring>

namespace dabble {

std::unique_ptr<GlSurface> GlSurface::Create(const Options& options, std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<GlSurface> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  // SDL picks its video driver during initialisation, so the hint has to be set first.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return fail("SDL video");
  }
  if (!options.offscreen) {
    // With no reachable display SDL falls back to drawing nowhere; a window nobody sees is not a
    // window, so say so rather than run blind.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
      // No surface exists yet to undo the initialisation in its destructor, so it is undone by
      // hand here.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      if (error) {
        *error = std::string("no display could be reached (SDL fell back to its ") +
                 (driver ? driver : "no") + " video driver)";
      }
      return nullptr;
    }
  }
  // From here on the surface owns the video subsystem: an early return destroys it, and its
  // destructor copes with a missing window or context.
  std::unique_ptr<GlSurface> surface(new GlSurface());
  surface->offscreen_ = options.offscreen;

  // Attributes shape the next window and context, so they are set before either is created.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  surface->window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       options.width, options.height, flags);
  if (!surface->window_) return fail("SDL window");
  surface->context_ = SDL_GL_CreateContext(surface->window_);
  if (!surface->context_) return fail("GLES 3.0 context");
  if (SDL_GL_MakeCurrent(surface->window_, surface->context_) != 0) return fail("make current");
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return surface;
}

GlSurface::~GlSurface() {
  // The context goes before its window, and both before the video subsystem they depend on.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

int GlSurface::Width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlSurface::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

}  // namespace dabble
