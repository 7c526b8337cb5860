/*
 * Each body is just a compiler memory barrier, so the calls being compared differ in dispatch, not
 * in work.
 */
#include "bench/engine/core/frame_bench_types.h"

#include <benchmark/benchmark.h>

namespace dabble::bench {

void Callable::Call() { benchmark::ClobberMemory(); }
void EmptyFrame::OnFrame() { benchmark::ClobberMemory(); }
void Packed::Call() { benchmark::ClobberMemory(); }

std::unique_ptr<Packed> MakePacked() { return std::make_unique<Packed>(); }

}  // namespace dabble::bench
