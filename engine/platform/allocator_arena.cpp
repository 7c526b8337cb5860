#include "engine/platform/allocator_arena.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace dabble {

void UseOneAllocatorArena() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, 1);
#endif
}

void KeepLargeBlocksForReuse() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // Blocks up to 32 MiB (the largest the C library allows here) from the heap, and up to
  // 128 MiB of it kept free at its top.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace dabble
