#pragma once
// The texture-upload counters the whole-game frame benchmarks report from the bytes each frame
// sent (BotFrames::uploadedBytes): uploading_frames, the frames that sent any; upload_mean_kb
// and upload_mean_of_canvas, their mean upload (the latter as a share of a whole 1024 x 1024
// canvas); and frames_over_1mib.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace dabble::bench {

inline void ReportUploads(benchmark::State& state, const std::vector<uint64_t>& uploadedBytes) {
  constexpr double kWholeCanvasBytes = 1024.0 * 1024.0 * 4.0;
  uint64_t total = 0, frames = 0, large = 0;
  for (uint64_t bytes : uploadedBytes) {
    total += bytes;
    frames += bytes > 0 ? 1 : 0;
    large += bytes >= (1u << 20) ? 1 : 0;
  }
  const double mean = frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
  state.counters["uploading_frames"] = static_cast<double>(frames);
  state.counters["upload_mean_kb"] = mean / 1024.0;
  state.counters["upload_mean_of_canvas"] = mean / kWholeCanvasBytes;
  state.counters["frames_over_1mib"] = static_cast<double>(large);
}

}  // namespace dabble::bench
