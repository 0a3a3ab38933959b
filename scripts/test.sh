#!/usr/bin/env bash
# Runs every test: installs what is missing, checks that the C++ sources follow
# the one style (scripts/format.sh --check) and that includes point one way
# (scripts/layering.sh), then each build's workflow
# (configure, build, test): Linux, Linux with AddressSanitizer and
# UndefinedBehaviorSanitizer, Linux with ThreadSanitizer, and Windows x64 with the
# Microsoft C++ ABI (clang-cl, our static runtime) tested under Wine; then each
# fuzz target for a bounded time (scripts/fuzz.sh, FUZZ_SECONDS each). Stops at
# the first failing step.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

echo "== format"
bash scripts/format.sh --check
bash scripts/layering.sh

# Each step's time, for keeping the whole run well inside CI's limit.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s"
}

# ThreadSanitizer (gcc 12) cannot map its shadow memory when the kernel takes more
# than 28 random bits for mmap, and aborts: set 28 as root, or stop with why.
tsan_address_space() {
  local bits
  bits=$(sysctl -n vm.mmap_rnd_bits)
  if ((bits <= 28)); then
    return 0
  fi
  local as_root=()
  [[ $(id -u) == 0 ]] || as_root=(sudo -n)
  if ! "${as_root[@]}" sysctl -q -w vm.mmap_rnd_bits=28 2>/dev/null; then
    echo "tsan: vm.mmap_rnd_bits is $bits and could not be set to 28, which ThreadSanitizer needs: run 'sysctl -w vm.mmap_rnd_bits=28' as root" >&2
    return 1
  fi
}

tsan() {
  tsan_address_space
  cmake --workflow --preset tsan
}

step linux cmake --workflow --preset linux
step asan cmake --workflow --preset asan
step tsan tsan
step windows cmake --workflow --preset windows

step fuzz bash scripts/fuzz.sh
