#!/usr/bin/env bash
# Builds the benchmarks with the bench preset (Release, -O2), runs each beside its
# baseline, counts the settings page's instructions per frame and load's
# instructions per binding under callgrind, and prints the ratios against their
# targets. Not part of the tests: timings are noisy, so run it on a quiet machine.
# Extra arguments go to the benchmark program, for example
#   scripts/bench.sh --benchmark_filter=save
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

cmake --preset bench >/dev/null
cmake --build --preset bench

bin=build/bench/bin
results=build/bench/results
rm -rf "$results"
mkdir -p "$results"

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)
echo "bench: $(nproc) cores, $cpu, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "bench: running the benchmarks (a few minutes)"
# Each benchmark times product and baseline in turns; repetitions in random order
# give the spread of their ratio.
"$bin/gorvane_bench" \
  --benchmark_repetitions=7 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_format=json "$@" > "$results/benchmarks.json"

echo "bench: counting instructions per frame and per load under callgrind"
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$results/frames.callgrind" \
  "$bin/gorvane_frame_instructions" 2> "$results/frames.log"
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$results/loads.callgrind" \
  "$bin/gorvane_load_instructions" 2> "$results/loads.log"

echo "bench: load average after the run $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 bench/report.py "$results/benchmarks.json" "$results"/frames.callgrind.* "$results"/loads.callgrind.*

echo
echo "Recognising a change of the garage's list at 50 presets (timed alone, no baseline):"
"$bin/gorvane_garage_bench" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
