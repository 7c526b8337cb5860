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

}  // namespace dabble
