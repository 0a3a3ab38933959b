#!/usr/bin/env bash
# Formats our C++ sources with the project's one style (.clang-format) and the
# clang-format the set-up installs. With --check it changes nothing and fails,
# naming the files, when any source is not formatted.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
format=clang-format-16

# Vendored sources (third_party/) keep their own style.
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h' ':!:tests/fuzz/corpus/*' ':!:third_party/*')
if [ "${1:-}" = "--check" ]; then
  unformatted=()
  for f in "${sources[@]}"; do
    [ -f "$f" ] || continue
    "$format" --style=file "$f" | cmp -s - "$f" || unformatted+=("$f")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format: not formatted (run scripts/format.sh): ${unformatted[*]}" >&2
    exit 1
  fi
  echo "format: ${#sources[@]} sources formatted"
else
  existing=()
  for f in "${sources[@]}"; do [ -f "$f" ] && existing+=("$f"); done
  "$format" --style=file -i "${existing[@]}"
fi
