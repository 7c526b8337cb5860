#pragma once
// Programmer-error checks: abort with a message in debug builds; compiled out in release builds,
// where the caller goes on with its documented no-op.
#include <cstdio>
#include <cstdlib>

#ifdef NDEBUG
#define DABBLE_ASSERT(cond, msg) ((void)0)
#else
#define DABBLE_ASSERT(cond, msg)                                                                  \
  do {                                                                                            \
    if (!(cond)) {                                                                                \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, msg, #cond); \
      std::abort();                                                                               \
    }                                                                                             \
  } while (0)
#endif
