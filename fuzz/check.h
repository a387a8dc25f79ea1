#pragma once
// A broken invariant in a fuzz target: says which, then aborts, so that libFuzzer keeps the input
// as a reproducer just as it does for a crash.

#include <cstdio>
#include <cstdlib>

namespace tarvik::fuzz {

inline void Require(bool holds, const char* invariant) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
  }
}

}  // namespace tarvik::fuzz
