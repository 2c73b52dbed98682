#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format 14 makes of it with the repo's
# .clang-format, and names each place. `clang-format-14 -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
# The files git knows of and new ones it does not ignore: no build folder, nothing generated.
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
  '*.cpp' '*.h' '*.hpp' '*.cc' | while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done)
echo "clang-format: ${#files[@]} files ($("$format" --version | grep -o 'version [0-9.]*'))"
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" --dry-run -Werror --style=file; then
  echo "clang-format: the files above are not formatted; run clang-format-14 -i on them" >&2
  exit 1
fi
