// The batch text for any names and piece count.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Report.h"

using namespace parvex;
using namespace parvex::properties;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4)
    return 0;
  const BatchForm form = (data[0] & 1) != 0 ? BatchForm::MsDos : BatchForm::Windows95;
  // Mostly few pieces, which keeps the runs fast; now and then past 999.
  const std::int32_t pieceCount =
      (data[1] & 0xf0) == 0xf0 ? 1 + ((data[1] << 8 | data[2]) % 2100) : 1 + data[2] % 64;
  const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::size_t split = rest.size() == 0 ? 0 : data[3] % (rest.size() + 1);
  // As the program forms them: B from the output name, S from the file to split.
  const std::string baseName = FinalComponent(DeriveBasePath(rest.substr(0, split)));
  const std::string sourceName = FinalComponent(rest.substr(split));
  if (sourceName.empty())
    return 0;  // the file to split is never a folder
  Require(CheckBatch(form, baseName, sourceName, pieceCount));
  return 0;
}
