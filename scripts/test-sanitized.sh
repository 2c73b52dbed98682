#!/usr/bin/env bash
# Builds the core and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of their own and runs the tests; any report fails the run. The Qt program is left out.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-asan
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPARVEX_SANITIZE=ON -DPARVEX_BUILD_QT=OFF \
  -DPARVEX_TEST_TIMEOUT=600
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The wine suite checks cmd, not our memory; the plain run has it.
ctest --test-dir "$build" --output-on-failure --timeout 600 -j"$(nproc)" -LE wine
