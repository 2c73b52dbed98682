#!/usr/bin/env bash
# Gives the wine prefix $WINEPREFIX an emulated 3½-inch floppy as drive A: a tmpfs of 1440 KiB
# (as root; otherwise a plain folder, which is no small disk, and the script says so), linked
# from dosdevices/a: and marked as a floppy in wine's registry, so that GetDriveTypeW calls it
# removable. Usage: bash scripts/wine-floppy.sh attach|detach
set -euo pipefail
prefix=${WINEPREFIX:?set WINEPREFIX to the prefix}
export WINEDEBUG=-all
disk=$prefix/parvex-floppy-a

case ${1:-} in
  attach)
    mkdir -p "$disk"
    if [ "$(id -u)" -eq 0 ]; then
      mountpoint -q "$disk" || mount -t tmpfs -o size=1440k,mode=0777 parvex-floppy "$disk"
    else
      echo "wine-floppy: not root, so A: is a plain folder, not a small disk" >&2
    fi
    ln -sfn "$disk" "$prefix/dosdevices/a:"
    wine reg add 'HKLM\Software\Wine\Drives' /v a: /t REG_SZ /d floppy /f >/dev/null 2>&1
    # The mount manager reads the drive types when the server starts again.
    wineserver -k 2>/dev/null || true
    ;;
  detach)
    wine reg delete 'HKLM\Software\Wine\Drives' /v a: /f >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    rm -f "$prefix/dosdevices/a:"
    if mountpoint -q "$disk"; then umount "$disk"; fi
    rm -rf "$disk"
    ;;
  *)
    echo "usage: $0 attach|detach" >&2
    exit 2
    ;;
esac
