/*
 * Limits glibc's malloc to a single arena; under another C library the call compiles to nothing.
 */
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

}  // namespace dabble
