#pragma once

#include <cstdint>
#include <string>

#include "split/FileTable.h"

namespace parvex {

// The length of a named file as the signed 32-bit size the splitter works with; a longer file
// fails with 6 "Overflow".
std::int32_t FileLength32(FileTable& files, const std::string& path);

}  // namespace parvex
