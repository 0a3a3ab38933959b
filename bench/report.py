#!/usr/bin/env python3
"""Tables of a benchmark run: each operation of the plug-in beside its baseline,
the ratio against the target, heap allocations, cost growth with the number of
bindings, and the instructions per frame that callgrind counted.

Usage: report.py BENCHMARKS_JSON [CALLGRIND_PART_FILE...]

Each benchmark "<area>/<variant>/<bindings>" times the product and, in turns
within the same iterations, its baseline (counter "baseline_seconds"). A ratio is
taken per repetition, from the product's and the baseline's time in that same
repetition; the table shows the median ratio and the lowest and highest.
"""
import json
import re
import statistics
import sys
from collections import defaultdict

# Highest acceptable ratio of product time to baseline time, per area.
TARGETS = {"save": 1.3, "load": 2.0, "equip": 1.5, "panel": 1.5}
WHAT = {
    "save": "saveBindingFile against one durable write of the same bytes (temporary, write, fsync, rename, "
            "folder fsync)",
    "load": "loadBindingFile against reading the same file whole and splitting it into lines",
    "equip": "handleEquipPreset against one lookup, the two command lines and the same two executeCommand calls",
    "panel": "a frame with drawSettings against a frame of as many bare collapsing headers",
}
# Areas whose work is one call whatever the table holds: no cost per binding.
PER_CALL = {"equip"}
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def split_name(name):
    area, variant, size = name.split("/")[:3]
    return area, variant, int(size)


def order_key(name):
    area, variant, size = split_name(name)
    return list(TARGETS).index(area), variant, size


def load_repetitions(path):
    """Per benchmark, one record per repetition: times per call and allocations."""
    with open(path) as stream:
        data = json.load(stream)
    repetitions = defaultdict(list)
    for run in data["benchmarks"]:
        if run.get("error_occurred"):
            sys.exit(f"benchmark {run['run_name']} failed: {run.get('error_message')}")
        if run["run_type"] != "iteration":
            continue
        calls = run["calls"]
        product = run["real_time"] * NS_PER_UNIT[run["time_unit"]] / calls
        baseline = run["baseline_seconds"] * 1e9 / calls
        # Google Benchmark appends "/manual_time" to names timed by the benchmark.
        repetitions[run["run_name"].removesuffix("/manual_time")].append({
            "product": product,
            "baseline": baseline,
            "ratio": product / baseline,
            "allocations": run["allocations"],
            "baseline_allocations": run["baseline_allocations"],
        })
    return data["context"], repetitions


def shown_time(ns):
    if abs(ns) >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if abs(ns) >= 1e3:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns:.0f} ns"


def median_of(records, field):
    return statistics.median(record[field] for record in records)


def ratio_table(repetitions):
    rows = ["| benchmark | bindings | product | baseline | ratio (median) | ratio (lowest–highest) | target "
            "| heap allocations per call (product / baseline) |",
            "|---|---|---|---|---|---|---|---|"]
    verdicts = []
    for name in sorted(repetitions, key=order_key):
        area, variant, size = split_name(name)
        records = repetitions[name]
        ratio = median_of(records, "ratio")
        ratios = [record["ratio"] for record in records]
        target = TARGETS[area]
        met = ratio <= target
        verdicts.append((name, met))
        rows.append(f"| {area}/{variant} | {size} | {shown_time(median_of(records, 'product'))} "
                    f"| {shown_time(median_of(records, 'baseline'))} | {ratio:.2f}x "
                    f"| {min(ratios):.2f}x–{max(ratios):.2f}x | ≤ {target}x {'meets' if met else 'MISSES'} "
                    f"| {median_of(records, 'allocations'):.2f} / {median_of(records, 'baseline_allocations'):.2f} |")
    return rows, verdicts


def growth_table(repetitions):
    series = defaultdict(list)
    for name, records in repetitions.items():
        area, variant, size = split_name(name)
        series[(area, variant)].append((size, median_of(records, "product"), median_of(records, "baseline")))
    rows = ["| benchmark | side | time at each size | time per binding at each size | added time per added binding |",
            "|---|---|---|---|---|"]
    for area, variant in sorted(series, key=lambda key: (list(TARGETS).index(key[0]), key[1])):
        points = sorted(series[(area, variant)])
        for side, column in (("product", 1), ("baseline", 2)):
            times = ", ".join(f"{point[0]}: {shown_time(point[column])}" for point in points)
            if area in PER_CALL:
                rows.append(f"| {area}/{variant} | {side} | {times} | one lookup per call | — |")
                continue
            per_binding = ", ".join(f"{point[0]}: {shown_time(point[column] / point[0])}"
                                    for point in points if point[0] > 0)
            steps = ", ".join(f"{low[0]}→{high[0]}: {shown_time((high[column] - low[column]) / (high[0] - low[0]))}"
                              for low, high in zip(points, points[1:]))
            rows.append(f"| {area}/{variant} | {side} | {times} | {per_binding} | {steps} |")
    return rows


def instruction_table(paths):
    counts = {}
    for path in paths:
        trigger, totals = None, None
        with open(path) as stream:
            for line in stream:
                found = re.match(r"desc: Trigger: Client Request: (\S+) frames=(\d+)", line)
                if found:
                    trigger = (found.group(1), int(found.group(2)))
                if line.startswith("totals:"):
                    totals = int(line.split()[1])
        if trigger and totals is not None:
            counts[trigger[0]] = totals / trigger[1]
    if not counts:
        return []
    rows = ["| frame | bindings | instructions per frame | baseline | ratio |", "|---|---|---|---|---|"]
    for name in sorted(counts, key=lambda n: (split_name(n)[2], split_name(n)[1])):
        area, variant, size = split_name(name)
        if variant == "baseline":
            continue
        base = counts[f"{area}/baseline/{size}"]
        rows.append(f"| {area}/{variant} | {size} | {counts[name]:,.0f} | {base:,.0f} | {counts[name] / base:.2f}x |")
    return rows


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    context, repetitions = load_repetitions(sys.argv[1])
    count = max(len(records) for records in repetitions.values())
    print(f"Run of {context['date']} on {context['num_cpus']} CPUs at {context['mhz_per_cpu']} MHz, "
          f"load average {', '.join(f'{load:.2f}' for load in context.get('load_avg', []))}, "
          f"{count} repetitions")
    print()
    for area, what in WHAT.items():
        print(f"- {area}: {what}")
    print()
    rows, verdicts = ratio_table(repetitions)
    print("\n".join(rows))
    print()
    print("Cost growth with the number of bindings (medians of real time per call):")
    print()
    print("\n".join(growth_table(repetitions)))
    instructions = instruction_table(sys.argv[2:])
    if instructions:
        print()
        print("Instructions per frame under callgrind (collection on only around the measured frames):")
        print()
        print("\n".join(instructions))
    missed = [name for name, met in verdicts if not met]
    print()
    print(f"{len(verdicts) - len(missed)} of {len(verdicts)} ratios within target"
          + (f"; missed: {', '.join(missed)}" if missed else ""))


if __name__ == "__main__":
    main()
