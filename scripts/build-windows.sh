#!/usr/bin/env bash
# Builds the Windows program on Debian: one statically linked 64-bit parvex.exe, cross-compiled
# with MinGW-w64, in build-windows/ (the folder that scripts/test-windows.sh tests). Prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh cmake make googletest g++-mingw-w64-x86-64-posix
cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  >/dev/null
cmake --build build-windows -j"$(nproc)" --target parvex
echo "$PWD/build-windows/parvex.exe"
