#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "split/PathStyle.h"

namespace parvex {

// Text after the last separator; the whole path when it holds none; empty when it ends with one.
std::string FinalComponent(std::string_view path, PathStyle style = kHostPathStyle);

// The stem every output file is named from; it always ends with a point. Only the final
// component is searched, and its leftmost point after any leading points counts
// (archive.tar.gz gives archive., .backup.tar gives .backup., .bashrc gives .bashrc.).
std::string DeriveBasePath(std::string_view outputName, PathStyle style = kHostPathStyle);

// n with at least three digits: 001 ... 999, 1000, ...
std::string PieceNumber(std::int64_t n);

std::string PieceName(std::string_view basePath, std::int64_t n);
std::string ProbeName(std::string_view basePath);
std::string BatchName(std::string_view basePath);
// Shown to the user only; never a file.
std::string NamePattern(std::string_view basePath);

// Whether the MS-DOS batch form can be offered: MsDosBatchHolds for the final components of
// basePath (with its point) and sourcePath; so the final component of basePath has at most 8
// characters and that of sourcePath is an MS-DOS name.
bool MsDosFormAllowed(std::string_view basePath, std::string_view sourcePath,
                      std::int32_t pieceCount, PathStyle style = kHostPathStyle);

}  // namespace parvex
