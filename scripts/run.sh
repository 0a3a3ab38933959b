#!/usr/bin/env bash
# Builds the Linux preset and starts the sandbox with Gorvane loaded. Every
# argument goes to gorvane-sandbox (see its --help), e.g. --data DIR or -c LINE.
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

exec "$root/build/linux/bin/gorvane-sandbox" "$@"
