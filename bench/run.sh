#!/usr/bin/env bash
# Benchmarks the piece writer against the bare 32767-byte copy loop and GNU split.
#
#   bash bench/run.sh [--quick] [--rounds N] [--dir DIR] [--results FILE]
#                     [--build-dir DIR] [--no-build] [--no-qt]
#
# --quick     a 64 MiB file instead of 1 GiB
# --rounds N  measured rounds (default 8, quick 16); one unmeasured round before them checks that
#             every path writes the file back byte for byte
# --dir DIR   where the file and its pieces go (default: a fresh folder under $TMPDIR or /tmp);
#             it needs room for the file twice over
# --results FILE  keeps every run's raw result line there
# --build-dir DIR  the Release build to use (default: build-bench in the repository)
# --no-build  runs what that folder already holds
# --no-qt     leaves out the Qt path
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
quick=0
rounds=""
parent="${TMPDIR:-/tmp}"
build="$root/build-bench"
do_build=1
want_qt=1
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --rounds) rounds="$2"; shift ;;
    --dir) parent="$2"; shift ;;
    --build-dir) build="$2"; shift ;;
    --no-build) do_build=0 ;;
    --no-qt) want_qt=0 ;;
    --results) keep="$2"; shift ;;
    -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

mib=$((1024 * 1024))
piece=1457664
small=$((16 * mib))
if [ "$quick" -eq 1 ]; then
  size=$((64 * mib)); label="64 MiB"; rounds="${rounds:-16}"
else
  size=$((1024 * mib)); label="1 GiB"; rounds="${rounds:-8}"
fi

if [ "$do_build" -eq 1 ]; then
  bash "$root/scripts/install-deps.sh"
  qt_flag=ON
  [ "$want_qt" -eq 1 ] || qt_flag=OFF
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPARVEX_BUILD_TESTS=OFF \
    -DPARVEX_BUILD_QT="$qt_flag" >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; exit 1; }
  cmake --build "$build" -j"$(nproc)" --target parvex_bench >"$build.build.log" 2>&1 ||
    { tail -40 "$build.build.log" >&2; exit 1; }
fi
bin="$build/bench"
paths=(headless qt bare split)
if [ "$want_qt" -eq 0 ] || [ ! -x "$bin/bench_qt_split" ]; then
  echo "note: no Qt backend built (bench_qt_split missing); path (b) is left out" >&2
  paths=(headless bare split)
fi

mkdir -p "$parent"
work="$(mktemp -d "$parent/parvex-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
need=$((2 * size + small * 2 + 64 * mib))
avail=$(($(df --output=avail -B1 "$work" | tail -1)))
if [ "$avail" -lt "$need" ]; then
  echo "not enough room in $work: $((avail / mib)) MiB free, $((need / mib)) MiB needed" >&2
  exit 1
fi
# The Qt backend keeps its settings here, not in the desktop's own store.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

results="$work/results.txt"
: >"$results"

# Runs one path on one source; prints its RESULT line. A run that fails, or hangs on a message
# box that nobody answers, stops the benchmark with its messages.
run_path() {
  local path="$1" source="$2" base="${2%.*}." status=0
  local command=()
  case "$path" in
    headless) command=("$bin/bench_headless_split" "$source") ;;
    qt) command=(env QT_QPA_PLATFORM=offscreen "$bin/bench_qt_split" "$source") ;;
    bare) command=("$bin/bench_bare_loop" "$source" "$base" "$piece") ;;
    split) command=("$bin/bench_timed_run" split split -b "$piece" -a 3 -d "$source" "$work/gnu.") ;;
  esac
  timeout 600 "${command[@]}" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 0 ] || ! grep '^RESULT ' "$work/out.txt"; then
    echo "path $path failed (status $status):" >&2
    cat "$work/out.txt" "$work/err.txt" >&2
    exit 1
  fi
}

# The pieces of the last run, in order, are the source byte for byte.
check_pieces() {
  local path="$1" source="$2" base="${2%.*}."
  local pieces=("${base}"[0-9][0-9][0-9]*)
  [ "$path" = split ] && pieces=("$work"/gnu.[0-9][0-9][0-9])
  # Three-digit numbers sort as names; the file has fewer than 1000 pieces.
  if ! cat "${pieces[@]}" | cmp -s - "$source"; then
    echo "path $path: the pieces do not make up the file" >&2
    exit 1
  fi
  if [ "$path" = headless ] || [ "$path" = qt ]; then
    [ -s "${base}BAT" ] || { echo "path $path: no batch file" >&2; exit 1; }
  fi
}

clean() {
  rm -f "$work"/data.[0-9]* "$work"/data.BAT "$work"/gnu.* "$work"/small.[0-9]* "$work"/small.BAT
}

echo "Generating a $label file in $work ..."
head -c "$size" /dev/urandom >"$work/data.bin"
head -c "$small" /dev/urandom >"$work/small.bin"
# Written back now, so that the flushing of the new file does not fall into the measured runs.
sync

echo "Checking round: every path splits the file back byte for byte ..."
for path in "${paths[@]}"; do
  run_path "$path" "$work/data.bin" >/dev/null
  check_pieces "$path" "$work/data.bin"
  clean
done

echo "Measured rounds: $rounds, paths alternating ..."
# A run can leave the page cache better or worse for the next one: the orders of a balanced Latin
# square let every path follow every other path equally often.
count=${#paths[@]}
if [ "$count" -eq 4 ]; then
  orders=("0 1 3 2" "1 2 0 3" "2 3 1 0" "3 0 2 1")
else
  orders=("0 1 2" "1 2 0" "2 0 1" "0 2 1" "1 0 2" "2 1 0")
fi
for ((round = 0; round < rounds; round++)); do
  for i in ${orders[$((round % ${#orders[@]}))]}; do
    path="${paths[$i]}"
    line="$(run_path "$path" "$work/data.bin")"
    echo "round=$round $line" >>"$results"
    clean
  done
done

echo "Peak memory: 16 MiB input ..."
for path in "${paths[@]}"; do
  case "$path" in headless | qt) ;; *) continue ;; esac
  for ((i = 0; i < 3; i++)); do
    line="$(run_path "$path" "$work/small.bin")"
    echo "small $line" >>"$results"
    clean
  done
done

[ -z "$keep" ] || cp "$results" "$keep"

# Reads one field of the lines that match; prints the values one a line.
field() {
  local match="$1" name="$2"
  grep -E "$match" "$results" | tr ' ' '\n' | sed -n "s/^$name=//p"
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "nan" }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v != "nan" && v <= limit) ? "met" : "MISSED" }'; }

declare -A cpu wall
echo
echo "== $label file, $piece-byte pieces, $rounds rounds, medians =="
printf '%-32s %10s %10s %10s %10s %10s\n' "path" "CPU s" "user s" "sys s" "wall s" "least CPU"
for path in "${paths[@]}"; do
  match="^round=.* path=$path "
  cpu[$path]="$(field "$match" cpu_s | median)"
  wall[$path]="$(field "$match" wall_s | median)"
  case "$path" in
    headless) name="(a) Finish step, headless" ;;
    qt) name="(b) Finish step, Qt offscreen" ;;
    bare) name="(c) bare loop" ;;
    split) name="(d) split -b $piece -a 3 -d" ;;
  esac
  printf '%-32s %10.4f %10.4f %10.4f %10.4f %10.4f\n' "$name" "${cpu[$path]}" \
    "$(field "$match" user_s | median)" "$(field "$match" sys_s | median)" "${wall[$path]}" \
    "$(field "$match" cpu_s | sort -g | head -1)"
done

echo
printf '%-8s %8s %8s\n' "ratio" "CPU" "wall"
for pair in headless:bare qt:bare headless:split qt:split; do
  a="${pair%%:*}" b="${pair##*:}"
  [ -n "${cpu[$a]:-}" ] || continue
  letter() { case "$1" in headless) echo a ;; qt) echo b ;; bare) echo c ;; split) echo d ;; esac; }
  printf '%-8s %8s %8s\n' "$(letter "$a")/$(letter "$b")" "$(ratio "${cpu[$a]}" "${cpu[$b]}")" \
    "$(ratio "${wall[$a]}" "${wall[$b]}")"
done

echo
echo "Yields during the $label split (headless backend's counters):"
yields="$(field "^round=.* path=headless " yields | median)"
gap_median="$(field "^round=.* path=headless " longest_gap_ms | median)"
gap_max="$(field "^round=.* path=headless " longest_gap_ms | maximum)"
echo "  yields: $yields; longest gap between two yields: median $gap_median ms, worst $gap_max ms"

if [ -n "${cpu[qt]:-}" ]; then
  echo
  echo "Qt backend during the $label split (median over rounds):"
  for name in bar_paints timer_ticks bars_full; do
    echo "  $name: $(field "^round=.* path=qt " "$name" | median)"
  done
fi

echo
echo "Peak resident memory (KiB), 16 MiB input vs $label input:"
declare -A growth
for path in "${paths[@]}"; do
  case "$path" in headless | qt) ;; *) continue ;; esac
  low="$(field "^small .* path=$path " maxrss_kib | maximum)"
  high="$(field "^round=.* path=$path " maxrss_kib | maximum)"
  growth[$path]=$((high - low))
  echo "  $path: $low vs $high, growth ${growth[$path]} KiB"
done

echo
echo "Targets:"
hb="$(ratio "${cpu[headless]}" "${cpu[bare]}")"
echo "  headless / bare loop, CPU $hb <= 1.05: $(verdict "$hb" 1.05)"
if [ -n "${cpu[qt]:-}" ]; then
  qb="$(ratio "${cpu[qt]}" "${cpu[bare]}")"
  echo "  Qt / bare loop, CPU $qb <= 1.30: $(verdict "$qb" 1.30)"
fi
for path in "${!growth[@]}"; do
  echo "  $path memory growth ${growth[$path]} KiB < 1024: $(verdict "${growth[$path]}" 1023)"
done
echo "  longest gap $gap_max ms < 20: $(verdict "$gap_max" 19.999)"
if [ "$quick" -eq 1 ]; then
  echo "(quick run: the memory and yield figures are for 64 MiB, not 1 GiB)"
fi
