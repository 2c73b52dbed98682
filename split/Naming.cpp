/*
 * Builds the names of the files a split makes, working on text alone. DeriveBasePath cuts an
 * output path to a stem ending in a point, and the name makers append a piece number or fixed
 * letters to that stem. They add no point themselves, so they need a stem that already has one.
 */
#include "split/Naming.h"

#include <cstddef>

#include "split/BatchText.h"

namespace parvex {

namespace {

std::string_view Separators(PathStyle style) {
  return style == PathStyle::Windows ? std::string_view("\\/:") : std::string_view("/");
}

std::size_t FinalComponentStart(std::string_view path, PathStyle style) {
  const std::size_t last = path.find_last_of(Separators(style));
  // When the path ends with a separator this equals its length, which substr accepts, giving an
  // empty component.
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

std::string FinalComponent(std::string_view path, PathStyle style) {
  return std::string(path.substr(FinalComponentStart(path, style)));
}

std::string DeriveBasePath(std::string_view outputName, PathStyle style) {
  // A point in a folder name must not cut the path short, so search the final component only;
  // leading points are part of the name (.bashrc), not the place to cut it.
  const std::size_t name =
      outputName.find_first_not_of('.', FinalComponentStart(outputName, style));
  const std::size_t point =
      name == std::string_view::npos ? std::string_view::npos : outputName.find('.', name);
  // Reached also by a name of points alone or an empty one: "..." becomes "....".
  if (point == std::string_view::npos) {
    return std::string(outputName) + ".";
  }
  return std::string(outputName.substr(0, point + 1));
}

std::string PieceNumber(std::int64_t n) {
  std::string digits = std::to_string(n);
  // The guard keeps the unsigned subtraction from wrapping: 7 gets two zeros, 1000 none.
  if (digits.size() < 3) {
    digits.insert(0, 3 - digits.size(), '0');
  }
  return digits;
}

std::string PieceName(std::string_view basePath, std::int64_t n) {
  return std::string(basePath) + PieceNumber(n);
}

// Pieces are numbered from 1, so 000 never clashes with one of them.
std::string ProbeName(std::string_view basePath) {
  return std::string(basePath) + "000";
}

std::string BatchName(std::string_view basePath) {
  return std::string(basePath) + "BAT";
}

std::string NamePattern(std::string_view basePath) {
  return std::string(basePath) + "XXX";
}

bool MsDosFormAllowed(std::string_view basePath, std::string_view sourcePath,
                      std::int32_t pieceCount, PathStyle style) {
  return MsDosBatchHolds(FinalComponent(basePath, style), FinalComponent(sourcePath, style),
                         pieceCount);
}

}  // namespace parvex
