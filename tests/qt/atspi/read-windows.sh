#!/bin/sh
# Reads the desktop program through AT-SPI, as a screen reader does, on a virtual X server with a
# session bus of its own: read-windows.py. Skips (77) where the machine lacks AT-SPI.
#
#   read-windows.sh PROGRAM
set -eu
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is missing"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is missing"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# Settings of a person who turned the about box off, a file of a little more than two disks.
mkdir -p "$work/config/Parvex"
printf '[Current%%20Version]\nShowSplash=False\n' > "$work/config/Parvex/Parvex.conf"
head -c 3000000 /dev/zero > "$work/sample.zip"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
# No desktop's accessibility setting to follow: the bus launcher starts on request.
xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  dbus-run-session -- /usr/bin/python3 "$here/read-windows.py" "$program" "$work/sample.zip"
