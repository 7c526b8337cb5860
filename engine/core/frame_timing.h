#pragma once
// FrameTiming: where the wall-clock time of a frame goes, for benchmarks and measuring runs.
// Install it as a scene service (scene.Service<FrameTiming>() makes one); the scene and the
// render world time their parts of Scene::Tick only while one is installed, so a normal frame
// reads no clock.
//
// Spans of one frame (steady clock):
//   Frame           the whole Tick
//   PointerRouting  the pointer-routing hooks (the UI event system; the audio clocks' step)
//   RenderBuild     the render world's frame build, the UI canvases' layout and quads included
//   Overlay         the UI canvases' layout and quads within the frame build
//   DeviceRender    the render device's Render, any captures, and Present
// Figures() splits the frame into four disjoint parts that add up to it: game logic (physics,
// first-frame and frame handlers, tweens, routines, animation, late handlers, destruction,
// sound mixing), UI (pointer routing and the canvases' pass), render build (the rest of the
// frame build) and render (the device).
#include <array>
#include <chrono>
#include <cstdint>

#include "engine/core/scene.h"

namespace dabble {

enum class FrameSpan { Frame, PointerRouting, RenderBuild, Overlay, DeviceRender, Count };

struct FrameFigures {
  double gameLogicMs = 0;
  double uiMs = 0;
  double renderBuildMs = 0;
  double renderMs = 0;
  double frameMs = 0;
};

class FrameTiming final : public SceneService {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameTiming(Scene&) {}

  // Times one span from construction to destruction; does nothing when `timing` is null.
  class Scope {
   public:
    Scope(FrameTiming* timing, FrameSpan span) : timing_(timing), span_(span) {
      if (timing_) start_ = Clock::now();
    }
    ~Scope() {
      if (timing_) timing_->Add(span_, Clock::now() - start_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FrameTiming* timing_;
    FrameSpan span_;
    Clock::time_point start_;
  };

  // Called by Scene::TickWith at the start and the end of each frame.
  void BeginFrame();
  void EndFrame();
  void Add(FrameSpan span, Clock::duration duration);

  // Frames completed since the service was installed.
  int64_t Frames() const { return frames_; }
  // Milliseconds of a span in the last completed frame (several entries in one frame add up).
  double LastMs(FrameSpan span) const;
  // The last completed frame in its four parts.
  FrameFigures Figures() const;

 private:
  using Spans = std::array<Clock::duration, static_cast<size_t>(FrameSpan::Count)>;
  Spans current_{};
  Spans last_{};
  Clock::time_point frameStart_{};
  int64_t frames_ = 0;
};

}  // namespace dabble
