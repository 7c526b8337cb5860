#pragma once
// Percentiles of measured frame times for the benchmarks that report a run's spread.
#include <algorithm>
#include <cmath>
#include <vector>

namespace dabble::bench {

// The smallest of `v` with at least the fraction `p` of the values at or below it: 0.5 gives
// the median, 1 the largest. `v` must not be empty.
inline double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * v.size())) - 1);
  return v[i];
}

}  // namespace dabble::bench
