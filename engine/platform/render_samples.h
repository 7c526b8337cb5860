#pragma once
// RenderSamples: the render device's texture and buffer counts over a run, for the run report.
// A sample is due every Every() frames. At most `capacity` samples are kept: once that many are
// held, every other one is dropped and the interval doubles, so a run of any length keeps evenly
// spaced samples over its whole length in the same memory.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dabble {

class RenderSamples {
 public:
  struct Sample {
    int64_t frame = 0;
    size_t textures = 0;
    size_t buffers = 0;
  };

  // `every` >= 1 frames between samples at first; `capacity` >= 2.
  RenderSamples(int64_t every, size_t capacity);

  bool Due(int64_t frame) const { return frame > 0 && frame % every_ == 0; }
  // The sample of a frame that is Due.
  void Add(const Sample& sample);

  const std::vector<Sample>& Samples() const { return samples_; }
  int64_t Every() const { return every_; }

 private:
  int64_t every_;
  size_t capacity_;
  std::vector<Sample> samples_;
};

}  // namespace dabble
