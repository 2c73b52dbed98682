#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building and testing Parvex needs, if any are missing.
# Usage: bash scripts/install-deps.sh [package...]   (default: all of them)
set -euo pipefail

all=(cmake g++ make libgtest-dev qt6-base-dev fonts-liberation2 xvfb xauth imagemagick
     wine wine64 g++-mingw-w64-x86-64-posix libmount-dev libsystemd-dev dbus appstream dpkg-dev file
     locales fonts-wine xdotool at-spi2-core python3-pyatspi adwaita-qt6)
# The wine join suite runs cmd under a US (code page 437) and a German (850) locale.
locales=(en_US de_DE)
if [ $# -gt 0 ]; then
  packages=("$@")
  locales=()
else
  packages=("${all[@]}")
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for locale in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qx "$locale.utf8" ||
    "${sudo_cmd[@]}" localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
done
