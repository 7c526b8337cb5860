/*
 * Adds up span durations in a working array during a frame and copies it whole at EndFrame, so
 * LastMs and Figures read a completed frame.
 */
#include "engine/core/frame_timing.h"

namespace dabble {

void FrameTiming::BeginFrame() {
  current_.fill(Clock::duration::zero());
  frameStart_ = Clock::now();
}

void FrameTiming::EndFrame() {
  current_[static_cast<size_t>(FrameSpan::Frame)] = Clock::now() - frameStart_;
  last_ = current_;
  ++frames_;
}

void FrameTiming::Add(FrameSpan span, Clock::duration duration) {
  current_[static_cast<size_t>(span)] += duration;
}

double FrameTiming::LastMs(FrameSpan span) const {
  return std::chrono::duration<double, std::milli>(last_[static_cast<size_t>(span)]).count();
}

FrameFigures FrameTiming::Figures() const {
  FrameFigures f;
  f.frameMs = LastMs(FrameSpan::Frame);
  f.uiMs = LastMs(FrameSpan::PointerRouting) + LastMs(FrameSpan::Overlay);
  // Overlay runs inside RenderBuild and is already in uiMs, so it is taken out here: a 5 ms build
  // with 2 ms of overlay gives 3.
  f.renderBuildMs = LastMs(FrameSpan::RenderBuild) - LastMs(FrameSpan::Overlay);
  f.renderMs = LastMs(FrameSpan::DeviceRender);
  f.gameLogicMs = f.frameMs - f.uiMs - f.renderBuildMs - f.renderMs;
  return f;
}

}  // namespace dabble
