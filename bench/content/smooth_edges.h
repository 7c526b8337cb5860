#pragma once
// The frame benchmarks' switch for the smooth-edge settings of the tuning asset (GameData): each
// benchmark runs with both (as the game ships), with neither, and with each alone, so that the
// cost of each shows beside the others in one run.
#include <string>

#include "engine/core/scene.h"
#include "engine/render/render_device.h"
#include "game/base/game_data.h"

namespace dabble::bench {

// Bit 0: multisampling with the shipped sample count; bit 1: mip chains on character canvases.
enum SmoothEdges : int {
  kNoSmoothing = 0,
  kMultisampling = 1,
  kCanvasMips = 2,
  kBothSmoothings = 3
};

// Applies `settings` to a built scene before its first frame (canvases make their textures in
// their first frame). Needs the scene's tuning asset registered.
inline void ApplySmoothEdges(Scene& scene, int settings) {
  GameData* data = GameData::Default();
  if (!data) return;
  static const int shipped = GameData().antialiasSamples;
  data->antialiasSamples = settings & kMultisampling ? shipped : 0;
  data->canvasMipmaps = (settings & kCanvasMips) != 0;
  scene.Service<RenderDevice>().SetMultisampling(data->antialiasSamples);
}

inline std::string SmoothEdgesLabel(int settings) {
  switch (settings) {
    case kNoSmoothing: return "no smoothing";
    case kMultisampling: return "multisampling only";
    case kCanvasMips: return "canvas mips only";
    default: return "multisampling and canvas mips";
  }
}

}  // namespace dabble::bench
