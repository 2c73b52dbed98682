// Any bytes through a text box's conversion and back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Report.h"

using namespace parvex;
using namespace parvex::properties;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Require(CheckTextRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
