// A failed property inside a fuzz target: say which one and abort, which libFuzzer
// records as a finding (with the input saved) and the corpus replay as a failed test.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", property);
        std::abort();
    }
}
