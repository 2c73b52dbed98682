#!/usr/bin/env bash
# Checks what the code keeps to, beside its tests: every C++ file as clang-format formats it,
# no clang-tidy finding (.clang-tidy), and each fuzz target 10 seconds without a crash. clang-tidy
# runs meanwhile the fuzz targets build and run, which use one processor for most of their time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/check-format.sh
mkdir -p build-tidy
bash scripts/check-tidy.sh >build-tidy/check-tidy.log 2>&1 &
tidy=$!
fuzz=0
bash fuzz/run.sh 10 || fuzz=$?
tidy_status=0
wait "$tidy" || tidy_status=$?
cat build-tidy/check-tidy.log
if [ "$fuzz" -ne 0 ]; then
  echo "fuzz: a target failed (its input is kept as build-fuzz/crash-*)" >&2
fi
[ "$fuzz" -eq 0 ] && [ "$tidy_status" -eq 0 ]
