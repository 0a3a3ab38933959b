#!/usr/bin/env bash
# Runs every test: installs what is missing, checks that the C++ sources follow
# the one style (scripts/format.sh --check), then each build's workflow
# (configure, build, test): Linux, Linux with sanitizers, and Windows x64 with the
# Microsoft C++ ABI (clang-cl, our static runtime) tested under Wine; then each
# fuzz target for a bounded time (scripts/fuzz.sh, FUZZ_SECONDS each). Stops at
# the first failing step.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

echo "== format"
bash scripts/format.sh --check

# Each step's time, for keeping the whole run well inside CI's limit.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

for preset in linux asan windows; do
  step "$preset" cmake --workflow --preset "$preset"
done

step fuzz bash scripts/fuzz.sh
