#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building and testing Parvex needs, if any are missing.
# Usage: bash scripts/install-deps.sh [package...]   (default: all of them)
set -euo pipefail

all=(cmake g++ make libgtest-dev qt6-base-dev fonts-liberation2 xvfb xauth imagemagick
     wine wine64 g++-mingw-w64-x86-64-posix libmount-dev libsystemd-dev dbus appstream dpkg-dev file fonts-wine)
[ $# -gt 0 ] && packages=("$@") || packages=("${all[@]}")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
