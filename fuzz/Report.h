#pragma once

#include <cstdio>
#include <cstdlib>

#include "fuzz/Properties.h"

namespace parvex::properties {

// A broken property is a crash to libFuzzer, which then keeps the input that broke it.
inline void Require(const Problem& problem) {
  if (problem) {
    std::fprintf(stderr, "broken property: %s\n", problem->c_str());
    std::abort();
  }
}

}  // namespace parvex::properties
