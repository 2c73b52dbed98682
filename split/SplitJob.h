#pragma once

#include <cstdint>
#include <string>

#include "split/BatchText.h"

namespace parvex {

// The state of one split that the wizard's steps share. Everything starts empty or 0.
struct SplitJob {
  std::string SourcePath;  // mirror of the file-to-split field
  std::int32_t FileSize = 0;
  std::int32_t PieceCount = 0;
  std::int32_t PieceSize = 0;
  std::int32_t LastPieceSize = 0;
  // 1, 2 or 3 as chosen in the quick-split dialog; 0 when it was not shown. Never reset.
  int SplitMode = 0;
  int PageIndex = 0;
  std::string OutputName;  // mirror of the output-name field
  std::string BasePath;    // set on entering page 4; always ends with a point
  // How the pieces go out: the wizard works these out from its pages when it hands the job on.
  bool DirectToDisk = false;  // a piece a disk, the disks going in at Drive
  std::string Drive;
  BatchForm Form = BatchForm::Windows95;
};

inline constexpr int kSplitModeDisk = 1;
inline constexpr int kSplitModeDirect = 2;
inline constexpr int kSplitModeCustom = 3;

}  // namespace parvex
