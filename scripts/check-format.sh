#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format 14 makes of it with the repo's
# .clang-format, and names each place. `clang-format-14 -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files git knows of and new ones it does not ignore: no build folder, nothing generated.
  while IFS= read -r -d '' file; do
    [ -f "$file" ] && files+=("$file")
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc')
else
  mapfile -d '' files < <(find . \( -path './build*' -o -path './out' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "clang-format: no C++ file found in $PWD" >&2
  exit 1
fi
echo "clang-format: ${#files[@]} files ($("$format" --version | grep -o 'version [0-9.]*'))"
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" --dry-run -Werror --style=file; then
  echo "clang-format: the files above are not formatted; run clang-format-14 -i on them" >&2
  exit 1
fi
