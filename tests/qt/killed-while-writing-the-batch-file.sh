#!/usr/bin/env bash
# The desktop program, driven as a person drives it on a virtual display, is killed (SIGKILL)
# while it writes a long batch file: no file of the batch file's name may be left, as a cut-short
# one would run without an error and rebuild part of the file. Exit 77: skipped.
set -euo pipefail
parvex="$1"

for tool in Xvfb xdotool python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed, so the desktop program cannot be driven here"
    exit 77
  fi
done

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=140
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 200); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.05
done

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Parvex"
printf '[Current%%20Version]\nShowSplash=False\n' >"$XDG_CONFIG_HOME/Parvex/Parvex.conf"

# 20000 one-byte pieces of a file with a long name: a batch file of some megabytes, written in
# many blocks with the window kept alive between them.
mkdir -p "$work/out"
name="$(printf 'k%.0s' $(seq 100))"
source="$work/out/$name.zip"
base="$work/out/$name."
temporary="${base}\$\$\$"
head -c 20000 /dev/urandom >"$source"

"$parvex" >"$work/program.log" 2>&1 &
program_pid=$!
until window="$(xdotool search --onlyvisible --name '^Parvex' 2>/dev/null)"; do
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; exit 1; }
  sleep 0.05
done
eval "$(xdotool getwindowgeometry --shell "$window")"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.2; }
click 296 268 # Next: the file page
click 304 65  # the file name
xdotool type --delay 0 "$source"
click 296 268 # Next: the piece size
click 274 112 # the size box
xdotool key ctrl+a
xdotool type --delay 0 1
click 296 268 # Next: the output name
click 296 268 # Next: the batch form
click 296 268 # Next: the summary
sleep 0.5
click 296 268 # Finish

# Stopped once the first block of the batch file is on the disk under either name, so that
# nothing moves while the folder is looked at; then killed.
python3 - "$temporary" "${base}BAT" "$program_pid" <<'EOF'
import os, signal, sys, time
temporary, batch, pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
deadline = time.monotonic() + 90
def begun(path):
    try:
        return os.stat(path).st_size > 0
    except FileNotFoundError:
        return False
while time.monotonic() < deadline and not (begun(temporary) or begun(batch)):
    time.sleep(0.0001)
os.kill(pid, signal.SIGSTOP)
EOF
written=$(stat -c %s "$temporary" 2>/dev/null || echo none)
ending=$(tail -c 5 "$temporary" 2>/dev/null || true)
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

left=$(find "$work/out" -iname '*.bat' | wc -l)
echo "killed with ${written} bytes of the batch file written under its temporary name;" \
  "files named *.BAT left: $left"
pieces=$(find "$work/out" -name "$name.[0-9]*" | wc -l)
if [ "$pieces" -ne 20000 ] || [ "$ending" = PAUSE ]; then
  echo "inconclusive: the program was not stopped while it wrote the batch file ($pieces pieces," \
    "the text ending in '$ending')"
  exit 1
fi
[ "$left" -eq 0 ]
