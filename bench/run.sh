#!/usr/bin/env bash
# Benchmarks the whole program against GNU split, run for run, on the test folder's file system
# and on a tmpfs, beside the floors: the same pieces moved in chunks, whole, in 128 KiB slices,
# by copy_file_range or by sendfile, with nothing else.
#
#   bash bench/run.sh [--quick] [--rounds N] [--dir DIR] [--no-tmpfs] [--no-desktop] [--no-many]
#                     [--display N] [--results FILE] [--build-dir DIR] [--no-build]
#
# --quick       64 MiB and 20 MiB files, 5 rounds, no 2147484-piece case: a look, not a figure
# --rounds N    measured rounds (default 9); an unmeasured round before them checks every output
#               byte for byte, the batch files included
# --dir DIR     the test folder (default $TMPDIR or /tmp); a fresh folder is made in it
# --no-tmpfs    only the test folder's file system (a tmpfs is mounted when run as root,
#               otherwise /dev/shm is used when it is one)
# --no-desktop  leaves out the desktop program on Xvfb
# --no-many     leaves out the 2147484-piece case (it needs about 4.5 GiB on each file system)
# --display N   the Xvfb display to use (default: the first free one from :90)
# --results FILE  keeps every run's raw result line there
# --build-dir DIR  the Release build to use (default: build-bench in the repository)
# --no-build    runs what that folder already holds
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
quick=0
rounds=""
parent="${TMPDIR:-/tmp}"
build="$root/build-bench"
do_build=1
want_tmpfs=1
want_desktop=1
want_many=1
display=""
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --rounds) rounds="$2"; shift ;;
    --dir) parent="$2"; shift ;;
    --no-tmpfs) want_tmpfs=0 ;;
    --no-desktop) want_desktop=0 ;;
    --no-many) want_many=0 ;;
    --display) display="$2"; shift ;;
    --build-dir) build="$2"; shift ;;
    --no-build) do_build=0 ;;
    --results) keep="$2"; shift ;;
    -h | --help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

mib=$((1024 * 1024))
disk_piece=1457664
small_piece=1000
many_size=2147483647 # 2 GiB - 1 at 1000 bytes: 2147484 pieces
floor_size=$((16 * mib))
if [ "$quick" -eq 1 ]; then
  big_size=$((64 * mib)); small_size=$((20 * mib)); rounds="${rounds:-5}"; want_many=0
else
  big_size=$((1024 * mib)); small_size=$((200 * mib)); rounds="${rounds:-9}"
fi

if [ "$do_build" -eq 1 ]; then
  bash "$root/scripts/install-deps.sh"
  desktop_flag=ON
  [ "$want_desktop" -eq 1 ] || desktop_flag=OFF
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPARVEX_BUILD_TESTS=OFF \
    -DPARVEX_BUILD_QT="$desktop_flag" >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; exit 1; }
  cmake --build "$build" -j"$(nproc)" --target parvex_bench >"$build.build.log" 2>&1 ||
    { tail -40 "$build.build.log" >&2; exit 1; }
fi
bin="$build/bench"
if [ "$want_desktop" -eq 1 ] && { [ ! -x "$build/parvex" ] || ! command -v Xvfb >/dev/null ||
  ! command -v xdotool >/dev/null; }; then
  echo "note: no desktop program, Xvfb or xdotool: the desktop path is left out" >&2
  want_desktop=0
fi

mkdir -p "$parent"
work="$(mktemp -d "$(cd "$parent" && pwd)/parvex-bench.XXXXXX")"
xvfb_pid=""
mounted=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The file systems: the test folder's, and a tmpfs.
declare -A place
place[disk]="$work/disk"
mkdir -p "${place[disk]}"
systems=(disk)
if [ "$want_tmpfs" -eq 1 ]; then
  if [ "$(id -u)" -eq 0 ] && mkdir -p "$work/tmpfs" &&
    mount -t tmpfs -o size=16g,mode=0755 parvex-bench "$work/tmpfs"; then
    mounted="$work/tmpfs"
    place[tmpfs]="$work/tmpfs"
    systems+=(tmpfs)
  elif [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then
    place[tmpfs]="$(mktemp -d /dev/shm/parvex-bench.XXXXXX)"
    systems+=(tmpfs)
  else
    echo "note: no tmpfs to be had; only the test folder's file system is measured" >&2
  fi
fi
fs_type() { findmnt -n -o FSTYPE --target "$1" 2>/dev/null || stat -f -c %T "$1"; }

room_needed=$((2 * big_size + 2 * small_size + 2 * floor_size + 256 * mib))
for fs in "${systems[@]}"; do
  avail=$(($(df --output=avail -B1 "${place[$fs]}" | tail -1)))
  if [ "$avail" -lt "$room_needed" ]; then
    echo "not enough room on $fs (${place[$fs]}): $((avail / mib)) MiB free, $((room_needed / mib)) MiB needed" >&2
    exit 1
  fi
done

# Kept as the runs go, so that a run that stops still leaves what it measured.
results="${keep:-$work/results.txt}"
: >"$results"

# The desktop program keeps its settings here, without the about box at start.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Parvex"
printf '[Current%%20Version]\nShowSplash=False\n' >"$XDG_CONFIG_HOME/Parvex/Parvex.conf"
if [ "$want_desktop" -eq 1 ]; then
  if [ -z "$display" ]; then
    display=90
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
      display=$((display + 1))
    done
  fi
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    DISPLAY=":$display" xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.05
  done
fi

# Pieces are named base + number; the base of data.bin is "data.".
base_of() { echo "${1%.*}."; }
suffix_digits() { local count=$((($2 + $3 - 1) / $3)) digits=3; while [ ${#count} -gt "$digits" ]; do digits=$((digits + 1)); done; echo "$digits"; }

# The desktop program, started as a person does, until it has written the batch file and ended:
# the quick split (the file on its command line, Okay pressed), or the wizard (the file and the
# piece size typed, Next up to the summary, Finish, Close). Clicks go to the places of the
# controls in the window (15 twips a pixel).
drive_desktop() {
  local piece="$1" source="$2" timed="$3" base window x y
  base="$(base_of "$source")"
  export DISPLAY=":$display"
  if [ "$piece" -eq "$disk_piece" ]; then
    until window="$(xdotool search --onlyvisible --name 'Drag and Drop' 2>/dev/null)"; do
      sleep 0.02
    done
    # Pressed again only while the dialog is still up: a stray Enter would go to the main window.
    while xdotool search --onlyvisible --name 'Drag and Drop' >/dev/null 2>&1; do
      xdotool key --clearmodifiers Return
      sleep 0.3
    done
    return
  fi
  until window="$(xdotool search --onlyvisible --name '^Parvex' 2>/dev/null)"; do sleep 0.02; done
  eval "$(xdotool getwindowgeometry --shell "$window")"
  x="$X" y="$Y"
  click() { xdotool mousemove $((x + $1)) $((y + $2)) click 1; sleep 0.15; }
  click 296 268 # Next: the file page
  click 304 65  # the file name
  xdotool type --delay 0 "$source"
  click 296 268 # Next: the piece size
  click 274 112 # the size box
  xdotool key ctrl+a
  xdotool type --delay 0 "$piece"
  click 296 268 # Next: the output name
  click 296 268 # Next: the batch form
  click 296 268 # Next: the summary
  sleep 0.3
  click 296 268 # Finish
  until [ -f "${base}BAT" ] && [ "$(tail -c 5 "${base}BAT")" = PAUSE ]; do sleep 0.05; done
  # Close, until the program has taken it.
  while kill -0 "$timed" 2>/dev/null && [ -z "$(grep -s '^RESULT path=desktop ' "$out")" ]; do
    click 384 268
    sleep 0.2
  done
}

# Runs one path on one source; prints its RESULT lines. A run that fails, or does not end, stops
# the benchmark with its messages.
run_path() {
  local path="$1" piece="$2" source="$3" base status=0 folder
  base="$(base_of "$source")"
  folder="$(dirname "$source")"
  local command=()
  case "$path" in
    split) command=("$bin/bench_timed_run" split split -b "$piece" -d
      -a "$(suffix_digits x "$(stat -c %s "$source")" "$piece")" "$source" "$folder/gnu.") ;;
    chunks | chunks-copy | whole | slices | whole-copy | sendfile)
      command=("$bin/bench_timed_run" "$path" "$bin/bench_bare_loop" --way "$path" "$source"
        "$base" "$piece") ;;
    headless)
      if [ "$piece" -eq "$disk_piece" ]; then
        command=("$bin/bench_timed_run" headless "$bin/bench_headless_program" "$source")
      else
        command=("$bin/bench_timed_run" headless "$bin/bench_headless_program" "$source" "$piece")
      fi ;;
    summary) command=("$bin/bench_timed_run" summary "$bin/bench_headless_program" "$source"
      "$piece" --to-summary) ;;
    desktop)
      if [ "$piece" -eq "$disk_piece" ]; then
        command=("$bin/bench_timed_run" desktop --add-cpu-of "$xvfb_pid"
          env DISPLAY=":$display" "$build/parvex" "$source")
      else
        command=("$bin/bench_timed_run" desktop --add-cpu-of "$xvfb_pid"
          env DISPLAY=":$display" "$build/parvex")
      fi ;;
  esac
  if [ "$path" = desktop ]; then
    timeout 900 "${command[@]}" >"$work/out.txt" 2>"$work/err.txt" &
    local timed=$!
    timeout 900 bash -c "$(declare -f drive_desktop base_of); disk_piece=$disk_piece \
      display=$display out=$work/out.txt drive_desktop $piece $source $timed" || status=$?
    wait "$timed" || status=$?
  else
    timeout 900 "${command[@]}" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  fi
  if [ "$status" -ne 0 ] || ! grep -q "^RESULT path=$path " "$work/out.txt"; then
    echo "path $path on $source failed (status $status):" >&2
    cat "$work/out.txt" "$work/err.txt" >&2
    exit 1
  fi
  grep '^RESULT ' "$work/out.txt" | sed 's/^RESULT //' | tr '\n' ' '
  echo
}

# The names of the pieces in number order.
piece_names() { awk -v base="$1" -v n="$2" -v digits="${3:-3}" -v from="${4:-1}" 'BEGIN { for (k = from; k < from + n; k++) printf "%s%0*d\n", base, digits, k }'; }
piece_count() { echo $((($(stat -c %s "$1") + $2 - 1) / $2)); }

# The batch file joins exactly pieces 1 to N, in order, into the source's name, within the
# frame of lines around the copy commands.
check_batch() {
  local batch="$1" source="$2" count="$3" name stem
  name="$(basename "$source")"
  stem="$(basename "$(base_of "$source")")"
  awk -v stem="$stem" -v name="$name" -v count="$count" '
    BEGIN { RS = "\r\n"; fail = 0; k = 0 }
    NR == 1 && $0 != "@Echo off" { fail = 1 }
    NR == 2 && $0 != "Echo Created with Parvex." { fail = 1 }
    NR == 3 && $0 != "Echo." { fail = 1 }
    NR == 4 && $0 != "Echo Reading source files..." { fail = 1 }
    /^copy \/b / {
      line = substr($0, 9)
      gsub(/"/, "", line)
      n = split(line, part, / \+ /)
      first = 1
      if (k == 0) {
        # copy /b P1 + ... + Pm S
        last = part[n]; sub(/ [^ ]*$/, "", part[n]); target = substr(last, length(part[n]) + 2)
        if (target != name) fail = 1
      } else {
        if (part[1] != name) fail = 1
        first = 2
      }
      for (i = first; i <= n; i++) { k++; if (part[i] != sprintf("%s%03d", stem, k)) fail = 1 }
      next
    }
    NR > 4 { tail[++t] = $0 }
    END {
      if (k != count) fail = 1
      if (t != 3 || tail[1] != "Echo." || tail[2] != "Echo Finished writing " name || tail[3] != "PAUSE") fail = 1
      exit fail
    }' "$batch" || { echo "the batch file $batch does not join the $count pieces into $name" >&2; exit 1; }
  [ "$(tail -c 5 "$batch")" = PAUSE ] || { echo "$batch does not end with PAUSE" >&2; exit 1; }
}

# The pieces of the last run, in order, are the source byte for byte; the batch file joins them.
check_output() {
  local path="$1" piece="$2" source="$3" base folder count digits=3 from=1
  base="$(base_of "$source")"
  folder="$(dirname "$source")"
  count="$(piece_count "$source" "$piece")"
  if [ "$path" = split ]; then
    base="$folder/gnu."
    digits="$(suffix_digits x "$(stat -c %s "$source")" "$piece")"
    from=0 # GNU split counts from 0
  fi
  if ! piece_names "$base" "$count" "$digits" "$from" | xargs cat | cmp -s - "$source"; then
    echo "path $path: the pieces do not make up $source" >&2
    exit 1
  fi
  if [ "$path" != split ] && [ -e "${base}$(printf '%03d' $((count + 1)))" ]; then
    echo "path $path: a piece too many" >&2
    exit 1
  fi
  case "$path" in
    headless | desktop)
      check_batch "${base}BAT" "$source" "$count"
      cp "${base}BAT" "$work/batch.$path" ;;
  esac
}

clean() {
  local folder="$1"
  find "$folder" -maxdepth 1 \( -name 'data.[0-9]*' -o -name 'data.BAT' -o -name 'gnu.*' \
    -o -name 'small.[0-9]*' -o -name 'small.BAT' -o -name 'floor.[0-9]*' -o -name 'floor.BAT' \
    -o -name 'many.[0-9]*' -o -name 'many.BAT' \) \
    -delete
  # What the last run left to write back is not the next run's cost.
  sync -f "$folder"
}

# The floors first: the writer's own chunks, then the best ways a file system may have.
floors=(chunks chunks-copy whole slices whole-copy sendfile)
paths=("${floors[@]}" headless)
[ "$want_desktop" -eq 0 ] || paths+=(desktop)
cases=(big small)
declare -A case_piece case_file case_label
case_piece[big]=$disk_piece; case_file[big]=data.bin
case_piece[small]=$small_piece; case_file[small]=small.bin
case_label[big]="$((big_size / mib)) MiB, $disk_piece-byte pieces"
case_label[small]="$((small_size / mib)) MiB, $small_piece-byte pieces"

echo "Work folder $work"
for fs in "${systems[@]}"; do
  echo "  $fs: ${place[$fs]} is $(fs_type "${place[$fs]}")"
done
echo "Load average now: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

echo "Generating the files ..."
head -c "$big_size" /dev/urandom >"${place[disk]}/data.bin"
head -c "$small_size" /dev/urandom >"${place[disk]}/small.bin"
head -c "$floor_size" /dev/urandom >"${place[disk]}/floor.bin"
for fs in "${systems[@]}"; do
  [ "$fs" = disk ] || cp "${place[disk]}"/{data,small,floor}.bin "${place[$fs]}/"
  sync -f "${place[$fs]}"
done

if [ "$want_many" -eq 1 ]; then
  for fs in "${systems[@]}"; do
    folder="${place[$fs]}"
    # Metadata of two million files comes on top of the bytes.
    need=$((2 * many_size + 2 * 1024 * mib))
    avail=$(($(df --output=avail -B1 "$folder" | tail -1)))
    if [ "$fs" = tmpfs ]; then
      memory=$(($(awk '/MemAvailable/ { print $2 }' /proc/meminfo) * 1024))
      [ "$memory" -ge "$need" ] || avail=0
    fi
    if [ "$avail" -lt "$need" ]; then
      echo "note: no room for the 2147484-piece case on $fs" >&2
      continue
    fi
    echo "2147484 pieces on $fs: the first split, checked byte for byte ..."
    head -c "$many_size" /dev/urandom >"$folder/many.bin"
    sync -f "$folder"
    line="$(run_path headless $small_piece "$folder/many.bin")"
    echo "case=many-first fs=$fs $line" >>"$results"
    check_output headless $small_piece "$folder/many.bin"
    cp "$work/batch.headless" "$work/batch.many"
    sync -f "$folder"
    echo "  the summary page with all old pieces present, 5 times ..."
    for ((i = 0; i < 5; i++)); do
      line="$(run_path summary $small_piece "$folder/many.bin")"
      echo "case=many-summary fs=$fs $line" >>"$results"
    done
    echo "  the whole split over the old pieces ..."
    line="$(run_path headless $small_piece "$folder/many.bin")"
    echo "case=many fs=$fs $line" >>"$results"
    cmp -s "$folder/many.BAT" "$work/batch.many" || { echo "the batch file changed" >&2; exit 1; }
    clean "$folder"
    rm -f "$folder/many.bin"
  done
fi

echo "Checking round: every path gives each file back byte for byte ..."
for fs in "${systems[@]}"; do
  for c in "${cases[@]}"; do
    for path in split "${paths[@]}"; do
      run_path "$path" "${case_piece[$c]}" "${place[$fs]}/${case_file[$c]}" >/dev/null
      check_output "$path" "${case_piece[$c]}" "${place[$fs]}/${case_file[$c]}"
      clean "${place[$fs]}"
    done
    if [ "$want_desktop" -eq 1 ] && ! cmp -s "$work/batch.headless" "$work/batch.desktop"; then
      echo "the desktop program's batch file differs from the headless one's" >&2
      exit 1
    fi
  done
done

echo "Measured rounds: $rounds; each path paired with GNU split, the pair's order alternating ..."
for ((round = 0; round < rounds; round++)); do
  for fs in "${systems[@]}"; do
    for c in "${cases[@]}"; do
      source="${place[$fs]}/${case_file[$c]}"
      for path in "${paths[@]}"; do
        if ((round % 2 == 0)); then order=(split "$path"); else order=("$path" split); fi
        for run in "${order[@]}"; do
          line="$(run_path "$run" "${case_piece[$c]}" "$source")"
          echo "case=$c fs=$fs round=$round pair=$path $line" >>"$results"
          clean "${place[$fs]}"
        done
      done
    done
  done
  echo "  round $((round + 1)) of $rounds done"
done

echo "Peak memory of small runs ..."
for fs in "${systems[@]}"; do
  for path in headless desktop; do
    [ "$path" = headless ] || [ "$want_desktop" -eq 1 ] || continue
    for piece in $disk_piece $small_piece; do
      line="$(run_path "$path" "$piece" "${place[$fs]}/floor.bin")"
      echo "case=floor$piece fs=$fs $line" >>"$results"
      clean "${place[$fs]}"
    done
  done
done


# --- Report -------------------------------------------------------------------------------

# One field of one path's result in the lines that match, one value a line. A line holds the
# results of one run, each item after the "path=" that it belongs to.
field() {
  { grep -E -- "$1" "$results" || true; } | awk -v p="$2" -v n="$3=" '{ seg = ""
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^path=/) seg = substr($i, 6)
      else if (seg == p && index($i, n) == 1) print substr($i, length(n) + 1)
    } }'
}
# Minimum, median and maximum, in the given printf format (three decimals unless told).
stats() { sort -g | awk -v f="${1:-%.3f}" '{ v[NR] = $1 } END { if (NR == 0) { print "nan nan nan"; exit }
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf f " " f " " f "\n", v[1], m, v[NR] }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v != "nan" && v <= limit) ? "met" : "MISSED" }'; }

# The paired ratios of one path to split in one case on one file system, one a line.
ratios() {
  local c="$1" fs="$2" path="$3" r
  for ((r = 0; r < rounds; r++)); do
    a="$(field "^case=$c fs=$fs round=$r pair=$path " "$path" cpu_s)"
    b="$(field "^case=$c fs=$fs round=$r pair=$path " split cpu_s)"
    awk -v a="$a" -v b="$b" 'BEGIN { if (b > 0) printf "%.4f\n", a / b }'
  done
}

# Judged on the test folder's file system (ext4 as a rule) and on the tmpfs.
declare -A target
target[big:disk:headless]=0.80; target[big:tmpfs:headless]=0.90
target[small:disk:headless]=0.60; target[small:tmpfs:headless]=1.00
if [ "$quick" -eq 0 ]; then
  # On the quick run's small files the desktop's start-up (Qt, fonts, the first window: about a
  # tenth of a second) outweighs the copy itself, so only the headless program is judged there.
  target[big:disk:desktop]=1.00; target[big:tmpfs:desktop]=1.00
  target[small:disk:desktop]=0.80; target[small:tmpfs:desktop]=1.30
fi
echo
echo "CPU = user + system (the desktop's includes the X server's); ratios to GNU split, pair by"
echo "pair, over $rounds pairs each; a target is judged on the median of the paired ratios."
for c in "${cases[@]}"; do
  for fs in "${systems[@]}"; do
    echo
    echo "== ${case_label[$c]}, $fs ($(fs_type "${place[$fs]}")) =="
    printf '%-12s %9s %9s %9s   %7s %7s %7s   %s\n' path "CPU s" "split s" "X s" \
      min median max target
    declare -A median=()
    for path in "${paths[@]}"; do
      read -r _ cpu _ <<<"$(field "^case=$c fs=$fs round=.* pair=$path " "$path" cpu_s | stats)"
      read -r _ splitcpu _ <<<"$(field "^case=$c fs=$fs round=.* pair=$path " split cpu_s | stats)"
      read -r _ xcpu _ <<<"$(field "^case=$c fs=$fs round=.* pair=$path " "$path" xserver_s | stats)"
      read -r low mid high <<<"$(ratios "$c" "$fs" "$path" | stats)"
      goal=""
      if [ -n "${target[$c:$fs:$path]:-}" ]; then
        goal="at most ${target[$c:$fs:$path]}: $(verdict "$mid" "${target[$c:$fs:$path]}")"
      fi
      printf '%-12s %9s %9s %9s   %7s %7s %7s   %s\n' "$path" "$cpu" "$splitcpu" "$xcpu" \
        "$low" "$mid" "$high" "$goal"
      median[$path]="$mid"
    done
    best=""
    for path in "${floors[@]}"; do
      if [ -z "$best" ] || awk -v a="${median[$path]}" -v b="${median[$best]}" 'BEGIN { exit !(a < b) }'; then
        best="$path"
      fi
    done
    line="the best way here: $best (x${median[$best]})"
    for path in headless desktop; do
      [ -n "${median[$path]:-}" ] || continue
      line+="; $path $(awk -v a="${median[$path]}" -v b="${median[$best]}" 'BEGIN { printf "%.2f", a / b }') times it"
    done
    echo "$line"
  done
done

echo
echo "Yields of the headless program (all measured runs):"
gaps="$(field "^case=(big|small) .* pair=headless " headless-inner longest_gap_ms | stats)"
read -r _ gap_mid gap_max <<<"$gaps"
for c in "${cases[@]}"; do
  echo "  ${case_label[$c]}: $(field "^case=$c .* pair=headless " headless-inner yields | stats %d | cut -d' ' -f2) yields"
done
echo "  longest gap between two yields: median $gap_mid ms, worst $gap_max ms; under 20: $(verdict "$gap_max" 19.999)"

echo
echo "Peak resident memory (KiB), largest of the runs:"
for fs in "${systems[@]}"; do
  for path in headless desktop; do
    [ "$path" = headless ] || [ "$want_desktop" -eq 1 ] || continue
    low="$(field "^case=floor$disk_piece fs=$fs " "$path" maxrss_kib | stats %d | cut -d' ' -f3)"
    high="$(field "^case=big fs=$fs " "$path" maxrss_kib | stats %d | cut -d' ' -f3)"
    lows="$(field "^case=floor$small_piece fs=$fs " "$path" maxrss_kib | stats %d | cut -d' ' -f3)"
    highs="$(field "^case=small fs=$fs " "$path" maxrss_kib | stats %d | cut -d' ' -f3)"
    line="  $fs $path: $disk_piece-byte pieces $low (16 MiB) / $high ($((big_size / mib)) MiB);"
    line+=" $small_piece-byte pieces $lows (16 MiB) / $highs ($((small_size / mib)) MiB)"
    many="$(field "^case=many fs=$fs " "$path" maxrss_kib | stats %d | cut -d' ' -f3)"
    [ "$many" = nan ] || line+=" / $many (2 GiB - 1)"
    echo "$line"
  done
done

if grep -q '^case=many' "$results"; then
  echo
  echo "2147484 pieces (2 GiB - 1 at $small_piece bytes), all old pieces present:"
  for fs in "${systems[@]}"; do
    grep -q "^case=many fs=$fs " "$results" || continue
    read -r low mid high <<<"$(field "^case=many-summary fs=$fs " headless-inner summary_s | stats)"
    read -r _ _ gap <<<"$(field "^case=many-summary fs=$fs " headless-inner summary_gap_ms | stats)"
    echo "  $fs: entering the summary page: min $low s, median $mid s, max $high s;" \
      "under 0.5: $(verdict "$mid" 0.4999); longest time without a yield $gap ms," \
      "under 20: $(verdict "$gap" 19.999)"
    base="$(field "^case=many fs=$fs " headless-inner summary_maxrss_kib)"
    peak="$(field "^case=many fs=$fs " headless-inner maxrss_kib)"
    floor="$(field "^case=floor$small_piece fs=$fs " headless maxrss_kib | stats %d | cut -d' ' -f3)"
    split_gap="$(field "^case=many fs=$fs " headless-inner longest_gap_ms)"
    echo "  $fs: peak memory $base KiB on the summary page, $peak KiB after the pieces and the" \
      "batch file: +$((peak - base)) KiB, under 16 MiB: $(verdict $((peak - base)) 16383);" \
      "against 16 MiB: +$((peak - floor)) KiB; longest gap between yields $split_gap ms"
    cpu="$(field "^case=many fs=$fs " headless cpu_s)"
    over="$(field "^case=many fs=$fs " headless wall_s)"
    empty="$(field "^case=many-first fs=$fs " headless wall_s)"
    ratio="$(awk -v a="$over" -v b="$empty" 'BEGIN { printf "%.2f", a / b }')"
    echo "  $fs: the whole split over the old pieces took $cpu s of CPU, $over s of wall time" \
      "against $empty s into an empty folder: x$ratio, within 1.5: $(verdict "$ratio" 1.5);" \
      "under 20 ms without a yield: $(verdict "$split_gap" 19.999)"
  done
fi
if [ "$quick" -eq 1 ]; then
  echo "(quick run: small files and few rounds, the desktop not judged; not figures to go by)"
fi
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
