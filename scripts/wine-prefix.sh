#!/usr/bin/env bash
# Makes sure a wine prefix exists and is ready for unattended tests, and prints its path.
# Usage: bash scripts/wine-prefix.sh [prefix]   (default: $WINEPREFIX, else build-wine/prefix)
# Several test runs may share one prefix once it exists; create it once, before they start.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=${1:-${WINEPREFIX:-$PWD/build-wine/prefix}}
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$prefix/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  # A crash must fail the test that caused it, not wait for someone to close a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
fi
# The program's windows on an X server without a window manager (Xvfb): wine draws their frames
# itself and waits for no manager's answer when they open and close.
if ! grep -q '"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
fi
# Wine's own fonts (MS Sans Serif, Tahoma, Marlett; Debian's fonts-wine), which this wine does not
# find by itself: with them the windows measure their captions as they do on Windows.
if [ -d /usr/share/wine/fonts ] && [ ! -e "$prefix/drive_c/windows/Fonts/sserife.fon" ]; then
  cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
fi
echo "$prefix"
