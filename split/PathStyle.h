#pragma once

namespace parvex {

// How a path separates its components. Windows accepts '\\', '/' and ':'; POSIX only '/'.
enum class PathStyle { Windows, Posix };

inline constexpr PathStyle kHostPathStyle = PathStyle::Posix;

}  // namespace parvex
