#include "engine/platform/render_samples.h"

#include <gtest/gtest.h>

#include <vector>

namespace dabble {
namespace {

std::vector<int64_t> Frames(const RenderSamples& samples) {
  std::vector<int64_t> frames;
  for (const RenderSamples::Sample& s : samples.Samples()) frames.push_back(s.frame);
  return frames;
}

// Played for as long as it takes to fill up twice: the samples stay evenly spaced over the whole
// run and never more than the capacity.
TEST(RenderSamplesTest, ThinsOutEvenlyWhenFull) {
  RenderSamples samples(10, 4);
  for (int64_t frame = 1; frame <= 100; ++frame) {
    if (!samples.Due(frame)) continue;
    samples.Add({frame, static_cast<size_t>(frame / 10), 1});
    EXPECT_LT(samples.Samples().size(), 4u) << "at frame " << frame;
  }
  EXPECT_EQ(Frames(samples), (std::vector<int64_t>{40, 80}));
  EXPECT_EQ(samples.Every(), 40);
  EXPECT_EQ(samples.Samples()[1].textures, 8u) << "a kept sample keeps its counts";
  EXPECT_FALSE(samples.Due(100));
  EXPECT_TRUE(samples.Due(120));
}

}  // namespace
}  // namespace dabble
