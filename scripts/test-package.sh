#!/usr/bin/env bash
# Builds the Debian package from a built tree, unpacks it into a scratch root and checks what a
# desktop needs of it: the program starts (without a display it says so), the menu entry, the
# icons and an AppStream file that appstreamcli accepts; and what Debian asks of a package (the
# copyright, the changelog, the manual page), which lintian checks.
#
#   scripts/test-package.sh [BUILD_DIR]      default: build
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
fail() {
  echo "package: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/parvex_*.deb)
[ -f "${debs[0]}" ] || fail "no parvex_*.deb in $scratch/out"
deb=${debs[0]}
dpkg-deb --field "$deb" Package Version Depends | sed 's/^/  /'
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt"

root=$scratch/root
dpkg -x "$deb" "$root"
id=org.parvex.parvex
share=$root/usr/share
for file in usr/bin/parvex "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg" usr/share/doc/parvex/copyright \
  usr/share/doc/parvex/changelog.Debian.gz usr/share/man/man1/parvex.1.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$png" ] || fail "the package lacks the ${size}x$size icon"
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a $size-pixel PNG"
done
grep -qx "Exec=parvex %f" "$share/applications/$id.desktop" || fail "the menu entry does not start parvex"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "the menu entry names another icon"
grep -qx "StartupWMClass=parvex" "$share/applications/$id.desktop" || fail "the menu entry does not name the window class, so docks cannot match the window to it"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "appstreamcli refuses the metainfo file"; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate refuses the entry"
fi

# Debian's own checker: no error and no warning (the few that cannot apply are overridden in
# the package, each with its reason).
command -v lintian >/dev/null || fail "lintian is not installed (bash scripts/install-deps.sh installs it)"
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { grep -v '^running with root privileges' "$scratch/lintian.log" >&2; fail "lintian refuses the package"; }

# From a terminal it answers without a window.
version=$(dpkg-deb --field "$deb" Version)
[ "$("$root/usr/bin/parvex" --version)" = "parvex ${version%-*}" ] ||
  fail "the installed parvex --version does not print the package's version ${version%-*}"
"$root/usr/bin/parvex" --help | grep -q '^Usage: parvex' || fail "the installed parvex --help prints no usage"

# The installed program runs: with no display at all it must say so in plain words and fail.
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/parvex" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "the installed parvex ended with $status: $message"
case $message in
  "parvex: cannot open a window: there is no display"*) ;;
  *) fail "the installed parvex said: $message" ;;
esac
echo "package: $(basename "$deb") installs and starts"
