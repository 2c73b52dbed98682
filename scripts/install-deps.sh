#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that Parvex needs, if any are missing.
# Usage: bash scripts/install-deps.sh              everything: building, testing, packaging
#        bash scripts/install-deps.sh --desktop    only building and running the desktop program
#        bash scripts/install-deps.sh package...   just those
set -euo pipefail

# Building the desktop program and running it on a desktop.
desktop=(cmake g++ make pkgconf qt6-base-dev libmount-dev libsystemd-dev fonts-liberation2)
# The tests, the Windows cross-build under wine, the screenshots, the package checks and the
# code checks (clang-format and clang-tidy 14, the fuzz targets with clang's libFuzzer).
tests=(libgtest-dev xvfb xauth imagemagick xdotool openbox dbus wine wine64 fonts-wine
       g++-mingw-w64-x86-64-posix appstream dpkg-dev file lintian locales
       at-spi2-core python3-pyatspi adwaita-qt6
       clang-format-14 clang-tidy-14 clang libclang-rt-dev)
# The wine join suite runs cmd under a US (code page 437) and a German (850) locale.
locales=(en_US de_DE)
if [ "${1:-}" = --desktop ]; then
  packages=("${desktop[@]}")
  locales=()
elif [ $# -gt 0 ]; then
  packages=("$@")
  locales=()
else
  packages=("${desktop[@]}" "${tests[@]}")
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
