#pragma once
// One allocator arena for the whole process. With an arena per thread (the C library's default),
// memory that a worker thread allocated and the main thread freed goes back to the worker's arena,
// and the main thread's next large allocations fault in fresh pages: after a level whose
// character was prepared on a worker, that showed as several milliseconds of page faults in the
// frame after the load. The worker allocates little and in large blocks, so sharing one arena
// costs it nothing measurable. Call it before any thread starts; elsewhere than with the GNU C
// library it does nothing.
namespace dabble {

void UseOneAllocatorArena();

// Large blocks (decoded images, canvas copies, a level's textures) freed and asked for again
// come from memory the process keeps instead of fresh pages from the system: the C library
// otherwise maps each block of a few megabytes on its own and returns it when freed, so every
// preparation of a character paid again for zeroed pages faulted in (a third of its time). The
// memory kept is what the largest moment of a run needed. Call it before any thread starts;
// elsewhere than with the GNU C library it does nothing.
void KeepLargeBlocksForReuse();

}  // namespace dabble
