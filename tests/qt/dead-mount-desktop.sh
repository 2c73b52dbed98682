#!/bin/sh
# The desktop program as a person starts it, on a machine where a mount never answers: a FUSE
# file system whose daemon never reads its requests, at /media/$USER/STALE, next to two labelled
# disks. In a mount namespace of its own (unshare -m), under Xvfb, driven by keys with xdotool:
# the quick-split dialog must show and its drive list open at once, and the first-disk check on
# the dead drive must end in the refusal box after the deadline; Escape there ends the program.
#
#   tests/qt/dead-mount-desktop.sh BUILD_DIR [PICTURE_DIR]     exit 77: skipped, with the reason
set -eu

build=$(cd "$1" && pwd)
pictures=${2:-}
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "mounting needs root"
for tool in unshare xvfb-run xdotool mkfs.ext4; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
[ -e /dev/fuse ] || modprobe fuse 2>/dev/null || true
[ -e /dev/fuse ] || skip "this machine has no /dev/fuse"
unshare -m --propagation private true 2>/dev/null || skip "no mount namespace of our own here"
[ -n "$pictures" ] && mkdir -p "$pictures" && pictures=$(cd "$pictures" && pwd)

if [ "${PARVEX_IN_NAMESPACE:-}" != 1 ]; then
  export PARVEX_IN_NAMESPACE=1
  # Every mount below goes with the namespace, whichever way the run ends.
  exec unshare -m --propagation private xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
    sh "$0" "$build" "$pictures"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
user=$(id -un)
mount -t tmpfs -o size=8m,mode=0755 parvex-media /media 2>/dev/null ||
  { mkdir -p /media && mount -t tmpfs -o size=8m,mode=0755 parvex-media /media; }
media=/media/$user
for label in DISK1 "BACKUP 2024"; do
  image="$work/$label.img"
  truncate -s 2M "$image"
  mkfs.ext4 -q -L "$label" "$image"
  mkdir -p "$media/$label"
  mount -o loop "$image" "$media/$label" || skip "no loop device for a labelled disk"
done
mkdir -p "$media/STALE"
exec 3<>/dev/fuse
mount -i -t fuse -o fd=3,rootmode=40000,user_id=0,group_id=0 parvex-dead "$media/STALE" ||
  skip "the kernel refused a FUSE mount"

head -c 3000000 /dev/urandom >"$work/report.zip"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Parvex"
printf '[Current%%20Version]\nShowSplash=False\n' >"$XDG_CONFIG_HOME/Parvex/Parvex.conf"
unset QT_QPA_PLATFORM

fail() { echo "FAILED: $*" >&2; exit 1; }
now() { date +%s%N | cut -c1-13; }
shot() { [ -z "$pictures" ] || import -window root "$pictures/$1.png"; }
# Waits up to $2 tenths of a second for a window named $1 on show; prints its id.
await() {
  tries=0
  until id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) && [ -n "$id" ]; do
    tries=$((tries + 1))
    [ "$tries" -le "$2" ] || return 1
    sleep 0.1
  done
  echo "$id"
}

started=$(now)
(cd "$work" && exec "$build/parvex" "$work/report.zip" 3<&-) &
program=$!
dialog=$(await 'Drag and Drop' 50) || fail "the quick-split dialog did not show within 5 seconds"
echo "the quick-split dialog showed after $(($(now) - started)) ms"
# No window manager here: the keyboard goes to the window given the focus.
press() { xdotool windowfocus --sync "$1" 2>/dev/null || true; shift; xdotool key "$@"; sleep 0.3; }
press "$dialog" Down      # Direct to disks
press "$dialog" Tab       # the drive list
press "$dialog" alt+Down  # opened
shot quick-split-drive-list
xdotool key End Return    # the last drive: STALE
sleep 0.3
shot quick-split-stale-chosen
press "$dialog" Return    # Okay
prompt=$(await '^Parvex$' 20) || fail "no prompt for the first disk"
asked=$(now)
press "$prompt" Return
refusal=""
tries=0
while [ -z "$refusal" ] || [ "$refusal" = "$prompt" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 40 ] || fail "the first-disk check froze: no refusal within 4 seconds"
  sleep 0.1
  refusal=$(await '^Parvex$' 1) || refusal=""
done
waited=$(($(now) - asked))
echo "the refusal showed $waited ms after the prompt was answered"
[ "$waited" -ge 900 ] || fail "the refusal came before the drive was waited for"
sleep 0.3
shot quick-split-stale-refused
press "$refusal" Escape   # Cancel
tries=0
while kill -0 "$program" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -le 50 ] || { kill "$program"; fail "Cancel on the refusal did not end the program"; }
  sleep 0.1
done
wait "$program" || fail "the program ended with a failure"
echo "Cancel on the refusal ended the program"

# Pictures only: the same drives in the wizard's piece-size page, its drive list open.
[ -n "$pictures" ] || exit 0
(cd "$work" && exec "$build/parvex" 3<&-) &
wizard=$!
main=$(await '^Parvex' 50) || fail "the wizard did not show"
eval "$(xdotool getwindowgeometry --shell "$main")"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
click 296 268 # Next: the file page
click 304 65  # the file name
xdotool type --delay 0 "$work/report.zip"
click 296 268 # Next: the piece size
click 154 136 # Directly to disks in
click 332 136 # the drive list, opened
shot wizard-drive-list
xdotool key Escape
kill "$wizard"
