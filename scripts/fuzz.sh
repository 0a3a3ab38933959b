#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS (default 68: seven
# targets share the 480 s that four had at 120) on a copy of its saved corpus in
# tests/fuzz/corpus/<target>. Any finding (crash, broken property, leak, sanitizer
# report, slow input) fails the run; the input that caused it is kept in
# build/fuzz/findings/<target>/ and the log in build/fuzz/runs/<target>.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

seconds=${FUZZ_SECONDS:-68}
targets=(bindingfile slottext console unreadlines nametext namesfile garagechange)

cmake --preset fuzz
cmake --build --preset fuzz

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
failed=()
for target in "${targets[@]}"; do
  corpus=build/fuzz/runs/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/runs/$target.log
  rm -rf "$corpus"
  mkdir -p "$corpus" "$findings"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f tests/fuzz/"$target".dict ] && options+=(-dict=tests/fuzz/"$target".dict)

  echo "== fuzz_$target for ${seconds} s"
  if build/fuzz/bin/fuzz_"$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
  else
    echo "fuzz_$target: finding; input in $findings, log $log"
    tail -n 40 "$log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}"
  exit 1
fi
echo "fuzz: no findings"
