#include "platform/Toolkit.h"

#include <cstdlib>

namespace parvex {

void Toolkit::endProgram() {
  for (const auto& hook : endHooks_)
    hook();
  terminate();
  std::abort();  // unreachable: terminate() never returns, which the compiler cannot see
}

void Toolkit::requestEnd() {
  if (EndRequested)
    EndRequested();
  endProgram();
}

}  // namespace parvex
