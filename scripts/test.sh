#!/usr/bin/env bash
# Runs every test: installs what is missing, then each build's workflow
# (configure, build, test). Stops at the first failing build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

for preset in linux asan; do
  echo "== $preset"
  cmake --workflow --preset "$preset"
done
