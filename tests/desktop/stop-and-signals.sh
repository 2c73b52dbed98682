#!/usr/bin/env bash
# The desktop program as a person and the system meet it, on a real X server with a window
# manager (openbox), driven by real keys and clicks (xdotool):
#   - Esc while a split is written asks whether to stop; No goes on and the set is whole;
#   - the window's close box asks too; Yes removes the pieces and writes no batch file;
#   - SIGTERM, SIGINT or SIGHUP while writing ends like Yes: no piece, no batch file;
#   - under a file-size limit (ulimit -f) the writer's "Error 61" box comes up with Retry, and
#     Retry once the limit is lifted finishes the set.
# Each split is held (SIGSTOP) at a known point while the keys are queued, so that no step races
# the writer.
#
#   tests/desktop/stop-and-signals.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=$(realpath "$1")
shots=${2:-}
for tool in xvfb-run openbox xdotool import prlimit; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
if [ -z "${PARVEX_ON_XVFB:-}" ]; then
  PARVEX_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash "$0" "$@"
fi

work=$(mktemp -d)
wm=
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -CONT "$pid" 2>/dev/null || true; kill -KILL "$pid" 2>/dev/null || true; fi
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/Parvex"
printf '[Current%%20Version]\nShowSplash=False\n' > "$XDG_CONFIG_HOME/Parvex/Parvex.conf"
[ -n "$shots" ] && mkdir -p "$shots"

openbox >/dev/null 2>&1 &
wm=$!
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Waits until the command succeeds, for at most 20 seconds.
await() {
  local tries=0
  until "$@" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 2000 ] || return 1
    sleep 0.01
  done
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -q .; }
exists() { [ -e "$1" ]; }
shot() { [ -z "$shots" ] || import -window root "$shots/$1"; }
# Waits for the program to end; `code` says how it ended.
ended() {
  code=0
  wait "$pid" || code=$?
  pid=
}

# A file of 400 MB split into 3½-inch pieces (275 of them) beside it, by the quick split.
source=$work/big.bin
head -c 400000000 /dev/urandom > "$source"
echo "kept" > "$work/big.txt"
echo "an older piece beyond this set" > "$work/big.300"
start_quick_split() {
  rm -f "$work"/big.[0-9][0-9][0-9] "$work/big.BAT"
  echo "an older piece beyond this set" > "$work/big.300"
  (cd "$work" && exec env --default-signal=INT,HUP,TERM "$program" "$source") &
  pid=$!
  await visible 'Drag and Drop' || { fail "no quick-split dialog"; return 1; }
  xdotool key Return
  # The first piece is there: hold the writer.
  await exists "$work/big.001" || { fail "no piece written"; return 1; }
  kill -STOP "$pid"
  if [ -e "$work/big.BAT" ]; then
    fail "the split had finished before it was held"
    return 1
  fi
}
# A search can meet a window that goes away meanwhile (the quick-split dialog): ask again.
main_window() {
  local found=
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    found=$(xdotool search --onlyvisible --name '^Parvex 2\.0$' 2>/dev/null | head -1) || true
    [ -z "$found" ] || break
    sleep 0.1
  done
  echo "$found"
}
question_shown() { visible '^Parvex$'; }
pieces_left() { find "$work" -maxdepth 1 -name 'big.[0-9][0-9][0-9]' ! -name big.300 | wc -l; }

echo "== Esc asks; No goes on and the set is whole"
if start_quick_split; then
  main=$(main_window)
  xdotool windowactivate "$main" 2>/dev/null || true
  xdotool key Escape
  kill -CONT "$pid"
  if await question_shown; then
    sleep 0.3
    shot stop-question.png
    xdotool key Return  # No is the default
    ended
    [ "$code" = 0 ] || fail "the program ended with $code"
    [ -e "$work/big.BAT" ] || fail "no batch file after No"
    [ "$(pieces_left)" = 275 ] || fail "$(pieces_left) pieces instead of 275"
    seq -f "$work/big.%03g" 1 275 | xargs cat | cmp -s - "$source" ||
      fail "the pieces are not the file"
  else
    fail "Esc asked nothing"
  fi
fi

echo "== the close box asks; Yes removes the pieces and writes no batch file"
if start_quick_split; then
  main=$(main_window)
  # openbox draws the close box at the right end of the title bar, above the window.
  left=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *//p')
  top=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$main" | sed -n 's/.*Width: *//p')
  read -r _ right title _ < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove $((left + width + right - 11)) $((top - title / 2)) click 1
  kill -CONT "$pid"
  if await question_shown; then
    xdotool key alt+y
    ended
    [ "$code" = 0 ] || fail "the program ended with $code"
    [ ! -e "$work/big.BAT" ] || fail "a batch file after Yes"
    [ "$(pieces_left)" = 0 ] || fail "$(pieces_left) pieces left after Yes"
    [ "$(cat "$work/big.txt")" = kept ] || fail "big.txt changed"
    [ -e "$work/big.300" ] || fail "the older piece beyond the set was removed"
  else
    fail "the close box asked nothing"
  fi
fi

for signal in TERM INT HUP; do
  echo "== SIG$signal while writing ends as Yes does"
  if start_quick_split; then
    kill -"$signal" "$pid"
    kill -CONT "$pid"
    ended
    [ "$code" = 0 ] || fail "SIG$signal: the program ended with $code"
    [ ! -e "$work/big.BAT" ] || fail "SIG$signal: a batch file"
    [ "$(pieces_left)" = 0 ] || fail "SIG$signal: $(pieces_left) pieces left"
    [ -e "$work/big.300" ] || fail "SIG$signal: the older piece beyond the set was removed"
  fi
done

echo "== a file-size limit is a full disk: Error 61 with Retry"
small=$work/small.bin
head -c 3000000 /dev/urandom > "$small"
# bash counts the limit in blocks of 1024 bytes: no file of the program may pass 1024000 bytes.
# The soft limit alone, which the test may lift again.
(cd "$work" && ulimit -S -f 1000 && exec "$program" "$small") &
pid=$!
if await visible 'Drag and Drop'; then
  xdotool key Return
  if await visible '^Parvex$'; then
    sleep 0.3
    shot file-size-limit.png
    [ "$(stat -c %s "$work/small.001")" = 1024000 ] || fail "piece 1 is not cut at the limit"
    prlimit --pid "$pid" --fsize=unlimited
    xdotool key Return  # Retry
    ended
    [ "$code" = 0 ] || fail "the program ended with $code"
    [ -e "$work/small.BAT" ] || fail "no batch file after Retry"
    cat "$work"/small.00[123] | cmp -s - "$small" || fail "the pieces are not the file"
  else
    ended
    fail "no Error 61 box; the program ended with $code"
  fi
else
  fail "no quick-split dialog"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
