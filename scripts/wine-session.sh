#!/usr/bin/env bash
# Runs a command while one wine server of $WINEPREFIX stays up, started apart from the command.
# A test that starts the server itself hands it the test's output pipe, and CTest then waits for
# that test until the server leaves, long after the test has ended: its time runs to the end of
# the whole run and past its timeout. Usage: bash scripts/wine-session.sh command [argument...]
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the prefix}"
export WINEDEBUG=${WINEDEBUG:--all}

wineserver -p </dev/null >/dev/null 2>&1
# The system processes every program needs (services, the desktop) start now, on their own pipes.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
status=0
"$@" || status=$?
wineserver -k 2>/dev/null || true
exit "$status"
