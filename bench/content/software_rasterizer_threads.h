#pragma once
// Mesa's llvmpipe rasterizes on as many threads as the machine has cores, and they compete with
// the frame's own thread; on a phone the GPU is another chip. A frame benchmark leaves its main
// thread one core of those it is given: LP_NUM_THREADS = cores - 1 (at least 1), unless the
// caller already set it. Call before the GL surface is created.
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace dabble::bench {

inline void LeaveOneCoreToTheFrame() {
  if (std::getenv("LP_NUM_THREADS")) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 2;
  setenv("LP_NUM_THREADS", std::to_string(std::max(1, cores - 1)).c_str(), 1);
}

}  // namespace dabble::bench
