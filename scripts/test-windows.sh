#!/usr/bin/env bash
# Cross-builds Parvex for Windows with MinGW-w64 (build folder build-windows) and runs its test
# suite under wine. The wine prefix is $WINEPREFIX when set, else a fresh one for this run. For the
# run, drive A: of the prefix is an emulated floppy (scripts/wine-floppy.sh), so that the
# direct-to-disk test writes to a small removable disk.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh cmake make googletest g++-mingw-w64-x86-64-posix wine wine64 \
  fonts-wine xvfb xauth imagemagick

if [ -z "${WINEPREFIX:-}" ]; then
  # A floppy left attached by a run that was stopped goes first.
  if [ -d build-windows/wine-prefix ]; then
    WINEPREFIX=$PWD/build-windows/wine-prefix bash scripts/wine-floppy.sh detach
  fi
  rm -rf build-windows/wine-prefix
  WINEPREFIX=$PWD/build-windows/wine-prefix
fi
WINEPREFIX=$(bash scripts/wine-prefix.sh "$WINEPREFIX")
export WINEPREFIX WINEDEBUG=-all

cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows -j"$(nproc)"

bash scripts/wine-floppy.sh attach
trap 'bash scripts/wine-floppy.sh detach' EXIT
# The window tests need a display: a virtual one unless one is given.
tests=(bash scripts/wine-session.sh ctest --test-dir build-windows --output-on-failure --timeout 300 -j"$(nproc)")
if [ -z "${DISPLAY:-}" ]; then
  tests=(xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "${tests[@]}")
fi
"${tests[@]}"
