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

for preset in linux asan windows; do
  echo "== $preset"
  cmake --workflow --preset "$preset"
done

echo "== fuzz"
bash scripts/fuzz.sh
