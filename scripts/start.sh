#!/usr/bin/env bash
# Builds Parvex and starts the wizard; an optional file name is handed to it as a dropped file.
# The program runs in the caller's folder, so a relative file name means what the caller meant.
set -euo pipefail
caller=$PWD
repository=$(cd "$(dirname "$0")/.." && pwd)
cd "$repository"

# Only what the desktop program needs; a tree that scripts/test.sh configured keeps its tests.
bash scripts/install-deps.sh --desktop
tests=()
[ -f build/CMakeCache.txt ] || tests=(-DPARVEX_BUILD_TESTS=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}"
cmake --build build -j"$(nproc)" --target parvex
cd "$caller"
exec "$repository/build/parvex" "$@"
