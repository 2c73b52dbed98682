#!/usr/bin/env bash
# Builds Parvex with its tests and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Everything, also in a tree that scripts/start.sh configured without the tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARVEX_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure --timeout 120 -j"$(nproc)"
