#!/usr/bin/env bash
# Builds Parvex and starts the wizard; an optional file name is handed to it as a dropped file.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target parvex
exec ./build/parvex "$@"
