#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 60).
# Inputs that break a property are kept as build-fuzz/crash-*; the corpora grow in build-fuzz/.
#   bash fuzz/run.sh [seconds] [target...]     targets: naming plan batch text
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(naming plan batch text)
fi
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DPARVEX_FUZZ=ON -DPARVEX_BUILD_TESTS=OFF \
  -DPARVEX_BUILD_QT=OFF -DPARVEX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  dict=()
  if [ -f "fuzz/$target.dict" ]; then
    dict=(-dict="fuzz/$target.dict")
  fi
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -max_len=512 \
      -artifact_prefix="$build/crash-$target-" -print_final_stats=1 "$corpus"; then
    status=1
  fi
done
exit $status
