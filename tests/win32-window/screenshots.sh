#!/bin/sh
# Saves a picture of every window and wizard page of the Windows program, and of a message box,
# running it under wine on the display in $DISPLAY. Its test build parvex_tour.exe walks itself
# through its pages when PARVEX_SCREENSHOT_DIR is set (app/ScreenshotTour.cpp, the pictures taken
# by tests/win32-window/TourShooter.cpp; the parvex.exe that is handed out has no tour). Fails if
# a caption does not fit its control, as the program measured it with the control's own font.
#
#   tests/win32-window/screenshots.sh BUILD_DIR OUTPUT_DIR
# The wine prefix is $WINEPREFIX, made ready by scripts/wine-prefix.sh (its default otherwise).
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
program=$build/parvex_tour.exe
[ -f "$program" ] || { echo "screenshots: no $program; build the tests first" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "screenshots: no display (run it under xvfb-run)" >&2; exit 1; }
WINEPREFIX=$(bash "$here/scripts/wine-prefix.sh" ${WINEPREFIX:+"$WINEPREFIX"})
export WINEPREFIX WINEDEBUG=-all

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
rm -f "$out"/*.bmp "$out"/*.png "$out/clipped.txt"

# A file of a little more than two disks (the pieces are written beside it, in the scratch
# folder), and the settings of a first start, so that the about box shows.
sample=$work/sample.zip
head -c 3000000 /dev/urandom > "$sample"
wine reg delete 'HKCU\Software\VB and VBA Program Settings\Parvex' /f >/dev/null 2>&1 || true
PARVEX_SCREENSHOT_DIR=$(winepath -w "$out")
PARVEX_SCREENSHOT_FILE=$(winepath -w "$sample")
export PARVEX_SCREENSHOT_DIR PARVEX_SCREENSHOT_FILE

# The wizard from the about box to the last page, with an error box on the way; then started
# with a file: the quick-split dialog and its Custom way into the wizard.
(cd "$work" && timeout 120 wine "$program")
(cd "$work" && timeout 120 wine "$program" "$PARVEX_SCREENSHOT_FILE")

for picture in "$out"/*.bmp; do
  convert "$picture" "${picture%.bmp}.png"
  rm "$picture"
done
echo "screenshots in $out:"
ls "$out"
if [ -s "$out/clipped.txt" ]; then
  echo "clipped captions:" >&2
  cat "$out/clipped.txt" >&2
  exit 1
fi
echo "no caption is clipped"
