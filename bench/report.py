#!/usr/bin/env python3
"""Tables of a benchmark run: each operation of the plug-in beside its baseline,
the ratio against its target, heap allocations, the settings page's instructions
per frame and load's instructions per binding that callgrind counted, and load's
time per binding as tables grow.

Usage: report.py BENCHMARKS_JSON [CALLGRIND_PART_FILE...]

Callgrind parts come from gorvane_frame_instructions ("<case> frames=<n>") and
gorvane_load_instructions ("<case> loads=<n>").

Each benchmark "<area>/<variant>/<bindings>" times the product and, in turns
within the same iterations, its baseline (counter "baseline_seconds"). A ratio is
taken per repetition, from the product's and the baseline's time in that same
repetition; the tables show the median ratio and the lowest and highest.
"""
import json
import re
import statistics
import sys
from collections import defaultdict

# Highest acceptable ratio of product time to baseline time, at the sizes that
# matter; 100 000 bindings only shows how cost grows.
TIME_TARGETS = {"save": 1.15, "equip": 1.1, "following": 1.5}
TARGET_SIZES = {10, 50, 1000}
GROWTH_SIZES = (1000, 100000)
# Load grows linearly when a binding costs at most this many times the
# instructions at 100 000 bindings that it costs at 1 000. The same work per binding
# gives 1.00x; a search of the table per binding (log n) shows as more.
LINEAR_LIMIT = 1.05
# The settings page, in instructions per frame against bare collapsing headers.
FRAME_TARGET = 1.2
FRAME_TARGET_SIZE = 50
AREAS = ["save", "load", "equip", "following", "panel"]
WHAT = {
    "save": "saveBindingFile against a durable raw write of the same bytes (temporary, write, fsync, close, "
            "rename, folder fsync)",
    "load": "loadBindingFile into an empty table against reading the same file whole and splitting it into lines",
    "equip": "handleEquipPreset against one lookup, the two command lines and the same two executeCommand calls "
             "(the sandbox's garage empty; following on, and off)",
    "following": "handleEquipPreset with following on against the same with following off, a garage of 50 presets "
                 "whose names are learned, nothing moved",
    "panel": "a frame with drawSettings against a frame of as many bare collapsing headers",
}
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def split_name(name):
    area, variant, size = name.split("/")[:3]
    return area, variant, int(size)


def order_key(name):
    area, variant, size = split_name(name)
    return AREAS.index(area), variant, size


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


def time_table(repetitions):
    rows = ["| benchmark | bindings | product | baseline | ratio (median) | ratio (lowest–highest) | target "
            "| heap allocations per call (product / baseline) |",
            "|---|---|---|---|---|---|---|---|"]
    verdicts = []
    for name in sorted(repetitions, key=order_key):
        area, variant, size = split_name(name)
        records = repetitions[name]
        ratio = median_of(records, "ratio")
        ratios = [record["ratio"] for record in records]
        allocations = median_of(records, "allocations")
        if area in TIME_TARGETS and size in TARGET_SIZES:
            met = ratio <= TIME_TARGETS[area]
            verdicts.append((name, met))
            target = f"≤ {TIME_TARGETS[area]}x {'meets' if met else 'MISSES'}"
        elif area == "panel":
            # The page's target is on instructions; per frame it must allocate nothing.
            met = max(record["allocations"] for record in records) == 0
            verdicts.append((f"{name} allocations", met))
            target = f"0 allocations per frame {'meets' if met else 'MISSES'}"
        else:
            target = "growth check" if size not in TARGET_SIZES else "none"
        rows.append(f"| {area}/{variant} | {size} | {shown_time(median_of(records, 'product'))} "
                    f"| {shown_time(median_of(records, 'baseline'))} | {ratio:.2f}x "
                    f"| {min(ratios):.2f}x–{max(ratios):.2f}x | {target} "
                    f"| {allocations:.2f} / {median_of(records, 'baseline_allocations'):.2f} |")
    return rows, verdicts


def growth_table(repetitions):
    """Load's time per binding at 1 000 and at 100 000 bindings, product and
    baseline. For reading only: on a shared machine a binding's time also grows
    with what the caches no longer hold, which the baseline shows; the target is
    judged on instructions."""
    low, high = GROWTH_SIZES
    small, big = repetitions.get(f"load/gorvane/{low}"), repetitions.get(f"load/gorvane/{high}")
    if not small or not big:
        return []
    rows = [f"| load | side | per binding at {low:,} (median, lowest–highest) "
            f"| per binding at {high:,} (median, lowest–highest) | growth of the median |",
            "|---|---|---|---|---|"]
    for side in ("product", "baseline"):
        small_costs = [record[side] / low for record in small]
        big_costs = [record[side] / high for record in big]
        growth = statistics.median(big_costs) / statistics.median(small_costs)
        rows.append(f"| load/gorvane | {side} "
                    f"| {shown_time(statistics.median(small_costs))}, "
                    f"{shown_time(min(small_costs))}–{shown_time(max(small_costs))} "
                    f"| {shown_time(statistics.median(big_costs))}, "
                    f"{shown_time(min(big_costs))}–{shown_time(max(big_costs))} "
                    f"| {growth:.2f}x |")
    return rows


def print_counted_table(title, rows):
    """Prints a callgrind table under its title, unless it has no row beyond its header."""
    if len(rows) > 2:
        print()
        print(title)
        print()
        print("\n".join(rows))


def instruction_counts(paths):
    """Instructions per frame or per load of each callgrind part, by case name."""
    counts = {}
    for path in paths:
        trigger, totals = None, None
        with open(path) as stream:
            for line in stream:
                found = re.match(r"desc: Trigger: Client Request: (\S+) (?:frames|loads)=(\d+)", line)
                if found:
                    trigger = (found.group(1), int(found.group(2)))
                if line.startswith("totals:"):
                    totals = int(line.split()[1])
        if trigger and totals is not None:
            counts[trigger[0]] = totals / trigger[1]
    return counts


def frame_table(counts):
    rows = ["| frame | bindings | instructions per frame | baseline | ratio | target |", "|---|---|---|---|---|---|"]
    verdicts = []
    names = [name for name in counts if split_name(name)[0] == "panel"]
    for name in sorted(names, key=lambda n: (split_name(n)[2], split_name(n)[1])):
        area, variant, size = split_name(name)
        if variant == "baseline":
            continue
        base = counts[f"{area}/baseline/{size}"]
        ratio = counts[name] / base
        target = "none"
        if size == FRAME_TARGET_SIZE:
            met = ratio <= FRAME_TARGET
            verdicts.append((f"{name} instructions", met))
            target = f"≤ {FRAME_TARGET}x {'meets' if met else 'MISSES'}"
        rows.append(f"| {area}/{variant} | {size} | {counts[name]:,.0f} | {base:,.0f} | {ratio:.2f}x | {target} |")
    return rows, verdicts


def load_instruction_table(counts):
    """Instructions per binding of a load at 1 000 and 100 000 bindings: the same
    work per binding gives the same count at both sizes."""
    low, high = GROWTH_SIZES
    rows = [f"| load | instructions per binding at {low:,} | at {high:,} | growth | target |", "|---|---|---|---|---|"]
    verdicts = []
    for variant in ("gorvane", "baseline"):
        small, big = counts.get(f"load/{variant}/{low}"), counts.get(f"load/{variant}/{high}")
        if small is None or big is None:
            continue
        growth = (big / high) / (small / low)
        target = "—"
        if variant == "gorvane":
            met = growth <= LINEAR_LIMIT
            verdicts.append(("load/gorvane linear growth (instructions)", met))
            target = f"≤ {LINEAR_LIMIT}x {'meets' if met else 'MISSES'}"
        rows.append(f"| load/{variant} | {small / low:,.0f} | {big / high:,.0f} | {growth:.3f}x | {target} |")
    return rows, verdicts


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
    rows, verdicts = time_table(repetitions)
    print("\n".join(rows))
    counts = instruction_counts(sys.argv[2:])
    frames, frame_verdicts = frame_table(counts)
    print_counted_table("Instructions per frame under callgrind (collection on only around the measured frames):", frames)
    loads, load_verdicts = load_instruction_table(counts)
    print_counted_table(
        "Instructions per binding of a load under callgrind (collection on only around the measured loads):", loads)
    growth = growth_table(repetitions)
    if growth:
        print()
        print("Load's time per binding as the table grows (real time per load over the number of bindings):")
        print()
        print("\n".join(growth))
    verdicts += frame_verdicts + load_verdicts
    missed = [name for name, met in verdicts if not met]
    print()
    print(f"{len(verdicts) - len(missed)} of {len(verdicts)} targets met"
          + (f"; missed: {', '.join(missed)}" if missed else ""))


if __name__ == "__main__":
    main()
