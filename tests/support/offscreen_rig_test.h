#pragma once
// A test whose rig's scene is drawn by the real GLES device on an offscreen surface of a given
// size, with the drawn frame read back and kept as a PNG in the build folder for a person to
// look at. The test skips where no GLES context or device can be made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/frame_capture.h"
#include "engine/render/gl_surface.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "tests/support/gles_device.h"

namespace dabble::test {

// Rig: default-constructible with a public `scene`.
template <class Rig>
class OffscreenRigTest : public ::testing::Test {
 protected:
  OffscreenRigTest(int width, int height) : width_(width), height_(height) {}

  void SetUp() override {
    GlSurface::Options options;
    options.width = width_;
    options.height = height_;
    std::string error;
    surface = GlSurface::Create(options, &error);
    if (!surface) GTEST_SKIP() << "no offscreen GLES surface: " << error;
    rig = std::make_unique<Rig>();
    rig->scene.GetScreen() = Screen{surface->Width(), surface->Height()};
    if (!InstallGlesDevice(rig->scene, *surface, error)) {
      GTEST_SKIP() << "no GLES device: " << error;
    }
    rig->scene.template Service<RenderWorld>();
  }
  void TearDown() override { rig.reset(); }  // the device needs the context until the end

  // The frame last drawn, bottom row first, into a Shot with `pixels`, `width` and `height`;
  // also written to `png` in the build folder.
  template <class Shot>
  Shot ReadShot(const std::string& png) {
    Shot shot;
    EXPECT_TRUE(rig->scene.template Service<RenderDevice>().ReadFrame(shot.pixels, shot.width,
                                                                      shot.height));
    const std::string path = std::string(DABBLE_BINARY_DIR) + "/" + png;
    EXPECT_TRUE(FrameCapture::WritePng(path, shot.pixels, shot.width, shot.height)) << path;
    return shot;
  }

  std::unique_ptr<GlSurface> surface;  // outlives the scene
  std::unique_ptr<Rig> rig;

 private:
  int width_;
  int height_;
};

}  // namespace dabble::test
