#pragma once
// A property the fuzz targets hold on every input: a failure prints what broke and aborts, which
// libFuzzer records as a crash with its input and the corpus replay reports as a failed test.
#include <cstdio>
#include <cstdlib>

#define DABBLE_FUZZ_CHECK(condition)                                                          \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)
