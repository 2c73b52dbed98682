#pragma once

namespace parvex {

// How a path separates its components. Windows accepts '\\', '/' and ':'; POSIX only '/'.
enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kHostPathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kHostPathStyle = PathStyle::Posix;
#endif

}  // namespace parvex
