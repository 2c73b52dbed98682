#!/usr/bin/env bash
# Runs clang-tidy 14 with the repo's .clang-tidy over the program's own sources (not the tests)
# and fails on any finding: the Linux sources with the commands of a configured Linux tree, the
# Windows-only ones with those of a configured MinGW tree. Nothing is built; trees: build-tidy*.
#   bash scripts/check-tidy.sh [jobs]      (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
tidy=(run-clang-tidy-14 -quiet -j "$jobs" -clang-tidy-binary clang-tidy-14
      -extra-arg=-Wno-error)
root=$PWD
status=0
run() {
  local status=0 log
  log=$(mktemp)
  "${tidy[@]}" "$@" >"$log" 2>&1 || status=$?
  # Only the findings, without colours: no progress lines, no counts of what was left out.
  sed -E 's/\x1b\[[0-9;]*m//g' "$log" |
    grep -vE '^(clang-tidy-14 |[0-9]+ warnings?( and [0-9]+ errors?)? generated|Suppressed [0-9]+ warnings|Use -header-filter)' ||
    true
  rm -f "$log"
  return "$status"
}

# The program needs no generated source, so the compile commands of a configured tree suffice.
cmake -S . -B build-tidy -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "clang-tidy: Linux sources"
run -p build-tidy "^$root/(app|split|platform)/" "^$root/main\.cpp$" || status=1

if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  toolchain=()
  [ -f build-tidy-windows/CMakeCache.txt ] || toolchain=(--toolchain cmake/mingw-w64-x86_64.cmake)
  cmake -S . -B build-tidy-windows "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
  # clang finds the MinGW headers but not the C++ library of Debian's posix-thread g++.
  windows=(-extra-arg-before=--target=x86_64-w64-mingw32)
  while read -r dir; do
    windows+=("-extra-arg=-isystem$dir")
  done < <(x86_64-w64-mingw32-g++-posix -x c++ -E -v /dev/null 2>&1 >/dev/null |
    sed -n '/<\.\.\.> search starts/,/End of search/p' | grep '/include/c++' | sed 's/^ *//')
  echo "clang-tidy: Windows sources"
  run -p build-tidy-windows "${windows[@]}" "^$root/platform/win32/" "^$root/winmain\.cpp$" ||
    status=1
else
  echo "clang-tidy: no MinGW-w64 g++, the Windows sources are left out" >&2
fi
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings above (checks and reasons in .clang-tidy)" >&2
fi
exit "$status"
