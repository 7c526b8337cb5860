#pragma once
namespace dabble {
// The size of the render target in pixels (the window, or the offscreen surface).
struct Screen {
  int width = 1080;
  int height = 1920;
};
}  // namespace dabble
