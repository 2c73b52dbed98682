#!/usr/bin/env bash
# Gives the wine prefix $WINEPREFIX emulated 3½-inch floppies: A: a blank one, B: a blank one
# with its write-protect tab set. Each is a tmpfs of 1440 KiB (B: mounted read-only), linked
# from dosdevices and marked as a floppy in wine's registry, so that GetDriveTypeW calls it
# removable. Mounting needs root; otherwise A: is a plain folder, which is no small disk, B: is
# left out, and the script says so. Usage: bash scripts/wine-floppy.sh attach|detach
set -euo pipefail
prefix=${WINEPREFIX:?set WINEPREFIX to the prefix}
export WINEDEBUG=-all

folder() { echo "$prefix/parvex-floppy-$1"; }

attach_drive() {  # letter, mount options
  local disk
  disk=$(folder "$1")
  mkdir -p "$disk"
  mountpoint -q "$disk" || mount -t tmpfs -o "size=1440k,mode=0777,$2" "parvex-floppy-$1" "$disk"
  ln -sfn "$disk" "$prefix/dosdevices/$1:"
  wine reg add 'HKLM\Software\Wine\Drives' /v "$1:" /t REG_SZ /d floppy /f >/dev/null 2>&1
}

detach_drive() {  # letter
  local disk
  disk=$(folder "$1")
  wine reg delete 'HKLM\Software\Wine\Drives' /v "$1:" /f >/dev/null 2>&1 || true
  rm -f "$prefix/dosdevices/$1:"
  if mountpoint -q "$disk"; then umount "$disk"; fi
  rm -rf "$disk"
}

case ${1:-} in
  attach)
    if [ "$(id -u)" -eq 0 ]; then
      attach_drive a rw
      attach_drive b ro
    else
      echo "wine-floppy: not root, so A: is a plain folder, not a small disk, and B: is left out" >&2
      mkdir -p "$(folder a)"
      ln -sfn "$(folder a)" "$prefix/dosdevices/a:"
      wine reg add 'HKLM\Software\Wine\Drives' /v a: /t REG_SZ /d floppy /f >/dev/null 2>&1
    fi
    # The mount manager reads the drive types when the server starts again.
    wineserver -k 2>/dev/null || true
    ;;
  detach)
    detach_drive a
    detach_drive b
    wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 attach|detach" >&2
    exit 2
    ;;
esac
