// The frame-timing record: each part of a frame lands in its own figure. The scene times the
// frame and its pointer routing, the render world its frame build, the overlays' share of it and
// the device's work; each part below sleeps a different time, so a part counted in the wrong
// figure leaves its own figure short.
#include "engine/core/frame_timing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace dabble {
namespace {

using Ms = std::chrono::milliseconds;
constexpr Ms kLogic{3};
constexpr Ms kRouting{5};
constexpr Ms kOverlay{7};
constexpr Ms kCollect{9};
constexpr Ms kDevice{11};

void Sleep(Ms ms) { std::this_thread::sleep_for(ms); }

class SlowLogic final : public Component {
 protected:
  void OnFrame() override { Sleep(kLogic); }
};

class SlowOverlay final : public Component, public OverlayDrawer {
 public:
  void DrawOverlay(QuadBatch2D&) override { Sleep(kOverlay); }

 protected:
  void OnCreate() override { GetScene().Service<RenderWorld>().AddOverlay(*this); }
};

class SlowRenderer final : public Renderer {
 protected:
  void Collect(RenderFrame&, CameraPass&, const Camera&) override { Sleep(kCollect); }
};

// Draws nothing; its Render and Present take their time.
class SlowDevice final : public RenderDevice {
 public:
  bool DrawsPixels() const override { return false; }
  int TargetWidth() const override { return 4; }
  int TargetHeight() const override { return 4; }
  void Render(const RenderFrame&) override { Sleep(kDevice / 2); }
  bool ReadFrame(std::vector<Rgba32>&, int&, int&) override { return false; }
  void Present() override { Sleep(kDevice - kDevice / 2); }
  std::unique_ptr<RenderTarget> CreateRenderTarget(int, int) override { return nullptr; }
  void RenderTo(const RenderFrame&, RenderTarget&) override {}

 protected:
  size_t SendTexture(const Texture2D&, const RectList&, bool, uint32_t&) override { return 0; }
  void ReleaseTexture(uint32_t) override {}
};

double ToMs(Ms ms) { return static_cast<double>(ms.count()); }

TEST(FrameTimingTest, EachPartOfTheFrameLandsInItsOwnFigure) {
  Scene scene;
  scene.GetLog().ClearSinks();
  scene.SetService<RenderDevice>(std::make_unique<SlowDevice>());
  scene.AddFrameHook(FramePhase::PointerRouting, [] { Sleep(kRouting); });
  scene.CreateObject("camera").AddComponent<Camera>();
  scene.CreateObject("logic").AddComponent<SlowLogic>();
  scene.CreateObject("overlay").AddComponent<SlowOverlay>();
  scene.CreateObject("renderer").AddComponent<SlowRenderer>();
  scene.Tick();  // first-frame handlers; the timing service is not there yet

  FrameTiming& timing = scene.Service<FrameTiming>();
  EXPECT_EQ(timing.Frames(), 0);
  scene.Tick(2);
  EXPECT_EQ(timing.Frames(), 2);

  const FrameFigures f = timing.Figures();
  EXPECT_GE(f.gameLogicMs, ToMs(kLogic));
  EXPECT_GE(f.uiMs, ToMs(kRouting + kOverlay));
  EXPECT_GE(f.renderBuildMs, ToMs(kCollect));
  EXPECT_GE(f.renderMs, ToMs(kDevice));
  EXPECT_GE(f.frameMs, ToMs(kLogic + kRouting + kOverlay + kCollect + kDevice));
  EXPECT_GE(timing.LastMs(FrameSpan::PointerRouting), ToMs(kRouting));
  EXPECT_GE(timing.LastMs(FrameSpan::Overlay), ToMs(kOverlay));
  EXPECT_GE(timing.LastMs(FrameSpan::RenderBuild), ToMs(kCollect + kOverlay));
}

// Each frame starts from nothing: what an earlier frame (or a stray span between frames) added
// is not carried into the next one.
TEST(FrameTimingTest, AFrameHoldsOnlyWhatWasTimedInIt) {
  Scene scene;
  FrameTiming timing(scene);
  timing.BeginFrame();
  timing.Add(FrameSpan::Overlay, Ms(40));
  timing.Add(FrameSpan::Overlay, Ms(2));
  timing.EndFrame();
  EXPECT_DOUBLE_EQ(timing.LastMs(FrameSpan::Overlay), 42.0);
  timing.Add(FrameSpan::DeviceRender, Ms(5));  // outside any frame
  timing.BeginFrame();
  timing.EndFrame();
  EXPECT_EQ(timing.Frames(), 2);
  EXPECT_EQ(timing.LastMs(FrameSpan::Overlay), 0.0);
  EXPECT_EQ(timing.LastMs(FrameSpan::DeviceRender), 0.0);
}

}  // namespace
}  // namespace dabble
