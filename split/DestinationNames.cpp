#include "split/DestinationNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "split/FileError.h"
#include "split/Naming.h"

namespace parvex {

namespace {

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return upper;
}

// The part of a name before its first point.
std::string_view Stem(std::string_view name) {
  return name.substr(0, name.find('.'));
}

bool IsDeviceName(std::string_view stem) {
  const std::string upper = AsciiUpper(stem);
  constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
  if (std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end())
    return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

void RefuseDeviceNames(std::string_view source, std::string_view base) {
  if (IsDeviceName(Stem(source))) {
    throw Refusal(errors::kInvalidFileName,
                  std::string(Stem(source)) +
                      " is a device on Windows and DOS, so no file there can be called " +
                      std::string(source) + "; rename the file to split before splitting it.");
  }
  if (IsDeviceName(Stem(base))) {
    throw Refusal(errors::kInvalidFileName,
                  std::string(Stem(base)) +
                      " is a device on Windows and DOS, so no piece there can be called " +
                      PieceName(base, 1) + "; choose a different output name.");
  }
}

void RefuseCaseTwins(std::string_view source, std::string_view base, std::int32_t pieceCount) {
  const std::string sourceUpper = AsciiUpper(source);
  const std::string baseUpper = AsciiUpper(base);
  const std::string batch = BatchName(base);
  if (sourceUpper == AsciiUpper(batch)) {
    throw Refusal(errors::kFileAlreadyExists,
                  "Windows and DOS take " + batch + " and " + std::string(source) +
                      " for one name, so the batch file would be written over the file it "
                      "rebuilds; choose a different output name.");
  }
  if (sourceUpper.starts_with(baseUpper) &&
      IsPieceNumber(std::string_view(source).substr(base.size()), pieceCount)) {
    const std::string piece = std::string(base) + std::string(source.substr(base.size()));
    throw Refusal(errors::kFileAlreadyExists,
                  "Windows and DOS take " + piece + " and " + std::string(source) +
                      " for one name, so a piece would be written over the file to split; "
                      "choose a different output name.");
  }
}

}  // namespace

bool IsPieceNumber(std::string_view suffix, std::int32_t count) {
  if (suffix.size() < 3 || suffix.size() > 10 || (suffix.size() > 3 && suffix.front() == '0'))
    return false;
  std::int64_t n = 0;
  for (const char c : suffix) {
    if (c < '0' || c > '9')
      return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= count;
}

void RefuseNamesTheDestinationCannotHold(const SplitJob& job) {
  const std::string source = FinalComponent(job.SourcePath);
  const std::string base = FinalComponent(job.BasePath);
  RefuseDeviceNames(source, base);
  RefuseCaseTwins(source, base, job.PieceCount);
}

}  // namespace parvex
