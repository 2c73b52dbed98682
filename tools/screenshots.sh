#!/bin/sh
# Saves a picture of every window and wizard page of the desktop program, and of a message box,
# by running it under a virtual X server (Xvfb). The program walks itself through its pages
# when PARVEX_SCREENSHOT_DIR is set (app/ScreenshotTour.cpp; platform/qt/TourShooter.cpp takes
# the pictures).
#
#   tools/screenshots.sh [BUILD_DIR] [OUTPUT_DIR]     defaults: build (scripts/test.sh), screenshots
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$here/screenshots}
program=$(cd "$build" 2>/dev/null && pwd)/parvex
if [ ! -x "$program" ]; then
  echo "screenshots: no program at $program; build it first" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/clipped.txt"

# A file of a little more than two disks (the pieces are written beside it, in the scratch
# folder), and the settings of a first start, so that the about box shows.
sample=$work/sample.zip
head -c 3000000 /dev/urandom > "$sample"
export XDG_CONFIG_HOME="$work/config"
export PARVEX_SCREENSHOT_DIR="$out"
export PARVEX_SCREENSHOT_FILE="$sample"
unset QT_QPA_PLATFORM

run() {
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" timeout 120 "$program" "$@"
}

# The wizard from the about box to the last page, with an error box on the way.
run
# Started with a file: the quick-split dialog, then its Custom way into the wizard.
(cd "$work" && run "$sample")

echo "screenshots in $out:"
ls "$out"
# Every caption on show that does not fit its control, as the program measured it.
if [ -s "$out/clipped.txt" ]; then
  echo "clipped captions:" >&2
  cat "$out/clipped.txt" >&2
  exit 1
fi
echo "no caption is clipped"
