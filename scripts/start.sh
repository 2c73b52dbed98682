#!/usr/bin/env bash
# Builds Parvex and starts the wizard; an optional file name is handed to it as a dropped file.
# The program runs in the caller's folder, so a relative file name means what the caller meant.
set -euo pipefail
caller=$PWD
repository=$(cd "$(dirname "$0")/.." && pwd)
cd "$repository"

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target parvex
cd "$caller"
exec "$repository/build/parvex" "$@"
