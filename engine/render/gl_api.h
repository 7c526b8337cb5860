#pragma once
// The GL functions the GLES device calls: through libepoxy natively; in the browser straight from
// Emscripten's WebGL 2 library (there is no loader there, and WebGL 2 is OpenGL ES 3.0).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

#include <cstring>
#else
#include <epoxy/gl.h>
#endif

namespace dabble {

// True when the current context is OpenGL ES 3.0 or newer.
inline bool GlIsEs3() {
#ifdef __EMSCRIPTEN__
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3';
#else
  return !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30;
#endif
}

// The longest wait on a fence: WebGL allows none (its copies of uploaded data make waiting
// unnecessary there); elsewhere a second, so a lost context cannot hang the game.
#ifdef __EMSCRIPTEN__
inline constexpr GLuint64 kGlFenceWaitNs = 0;
#else
inline constexpr GLuint64 kGlFenceWaitNs = 1'000'000'000;
#endif

}  // namespace dabble
