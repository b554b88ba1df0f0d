#pragma once
// Shared by the fuzzers: a quiet log that does not grow, and a fault that stops the run with
// the input libFuzzer then keeps as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace fuzz {

// The log keeps lines for tests; a fuzzer drops them after each input.
inline void quietLog() {
    engine::Log::setEcho(false);
    engine::Log::clear();
}

// A property that must hold for every input: print what broke and abort.
#define FUZZ_CHECK(cond, ...)                                              \
    do {                                                                   \
        if (!(cond)) {                                                     \
            std::fprintf(stderr, "check failed: %s: ", #cond);             \
            std::fprintf(stderr, __VA_ARGS__);                             \
            std::fprintf(stderr, "\n");                                    \
            std::abort();                                                  \
        }                                                                  \
    } while (0)

}  // namespace fuzz
