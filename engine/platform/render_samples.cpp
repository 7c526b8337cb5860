/*
 * Keeps a bounded list of samples by thinning it out whenever it fills up.
 */
#include "engine/platform/render_samples.h"

#include <algorithm>

namespace dabble {

RenderSamples::RenderSamples(int64_t every, size_t capacity)
    : every_(std::max<int64_t>(every, 1)), capacity_(std::max<size_t>(capacity, 2)) {
  samples_.reserve(capacity_);
}

void RenderSamples::Add(const Sample& sample) {
  samples_.push_back(sample);
  if (samples_.size() < capacity_) return;
  // With an interval of 10 and a capacity of 4, frames 10, 20, 30, 40 become 20, 40, and the next
  // sample is due at 60.
  every_ *= 2;
  std::erase_if(samples_, [this](const Sample& s) { return s.frame % every_ != 0; });
}

}  // namespace dabble
