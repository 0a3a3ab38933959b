#!/usr/bin/env bash
# Builds the Linux preset and starts the sandbox with Gorvane loaded. Without
# arguments it first plays scripts/demo.txt in a scratch data folder, then opens
# the sandbox window (the terminal console where there is no display) on the
# user's own data folder. Arguments go to gorvane-sandbox instead (see its --help),
# e.g. --data DIR, -c LINE, --window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

# The build speaks only when it fails.
log=$(mktemp)
if ! { cmake --preset linux && cmake --build --preset linux --target gorvane-sandbox Gorvane; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"

sandbox="$root/build/linux/bin/gorvane-sandbox"
if [ $# -gt 0 ]; then
  exec "$sandbox" "$@"
fi

demo_data=$(mktemp -d)
trap 'rm -rf "$demo_data"' EXIT
echo "== Demo: scripts/demo.txt, each line after '> ', in a scratch data folder"
"$sandbox" --data "$demo_data" --echo --script scripts/demo.txt
echo
echo "== Your sandbox (type help; quit or Ctrl-D leaves)"
"$sandbox" --window
