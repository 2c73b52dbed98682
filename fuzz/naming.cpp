// DeriveBasePath, the final component and the MS-DOS test on any name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Report.h"

using namespace parvex;
using namespace parvex::properties;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3)
    return 0;
  const PathStyle style = (data[0] & 1) != 0 ? PathStyle::Windows : PathStyle::Posix;
  const std::int32_t pieceCount = 1 + ((data[1] << 8 | data[2]) % 2000);
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  // The first half names the output, the second the file to split.
  const std::size_t half = rest.size() / 2;
  const std::string_view outputName = rest.substr(0, half);
  const std::string_view sourcePath = rest.substr(half);
  Require(CheckNaming(rest, style));
  Require(CheckNaming(outputName, style));
  Require(CheckDosRule(DeriveBasePath(outputName), sourcePath, pieceCount));
  return 0;
}
