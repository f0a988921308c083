#pragma once
// A property that a harness checks on every input. When it does not hold, the harness aborts and
// libFuzzer keeps the input as a crash, like any other finding.

#include <cstdio>
#include <cstdlib>

#define KIO_FUZZ_REQUIRE(condition)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
