#!/usr/bin/env python3
"""Tables of the benchmark run: each product figure beside its baseline, the ratio
against the target, allocations, cost growth with the number of bindings, and the
instructions per frame that callgrind counted.

Usage: report.py BENCHMARKS_JSON [CALLGRIND_PART_FILE...]

Benchmark names are "<area>/<variant>/<bindings>"; the variant "baseline" is the
one every other variant of the same area and size is divided by. With repetitions
the medians are used, and the spread (coefficient of variation) is shown.
"""
import json
import re
import sys
from collections import defaultdict

# Highest acceptable ratio of product time to baseline time, per area.
TARGETS = {"save": 1.3, "load": 2.0, "equip": 1.5, "panel": 1.5}
WHAT = {
    "save": "saveBindingFile vs one durable write of the same bytes",
    "load": "loadBindingFile vs whole read split into lines",
    "equip": "handleEquipPreset vs lookup + two command lines + two executeCommand",
    "panel": "frame with drawSettings vs frame with bare collapsing headers",
}
# Areas whose work is one call whatever the table holds: no cost per binding.
PER_CALL = {"equip"}
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load_runs(path):
    with open(path) as stream:
        data = json.load(stream)
    medians, spreads, singles = {}, {}, {}
    for run in data["benchmarks"]:
        name = run["run_name"].removesuffix("/real_time")
        if run.get("error_occurred"):
            sys.exit(f"benchmark {name} failed: {run.get('error_message')}")
        if run["run_type"] == "aggregate":
            if run["aggregate_name"] == "median":
                medians[name] = run
            elif run["aggregate_name"] == "cv":
                spreads[name] = run
        else:
            singles.setdefault(name, run)
    return data["context"], (medians or singles), spreads


def nanoseconds(run, field):
    return run[field] * NS_PER_UNIT[run["time_unit"]]


def shown_time(ns):
    if abs(ns) >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if abs(ns) >= 1e3:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns:.0f} ns"


def split_name(name):
    area, variant, size = name.split("/")[:3]  # "/real_time" may follow
    return area, variant, int(size)


def allocations(run):
    if "allocations" not in run:
        return ""
    text = f"{run['allocations']:.2f}"
    if "imgui_allocations" in run:
        text += f" + {run['imgui_allocations']:.2f} ImGui"
    return text


def ratio_table(runs, spreads):
    rows = []
    baselines = {}
    for name, run in runs.items():
        area, variant, size = split_name(name)
        if variant == "baseline":
            baselines[(area, size)] = run
    header = ("| benchmark | bindings | product | baseline | ratio | target | CPU time ratio "
              "| spread (product / baseline) | allocations per op (product / baseline) |")
    rows.append(header)
    rows.append("|" + "---|" * 9)
    verdicts = []
    for name in sorted(runs, key=lambda n: (list(TARGETS).index(split_name(n)[0]), split_name(n)[1], split_name(n)[2])):
        area, variant, size = split_name(name)
        if variant == "baseline":
            continue
        run = runs[name]
        base_name = f"{area}/baseline/{size}"
        base = baselines.get((area, size))
        if base is None:
            sys.exit(f"no baseline {base_name} for {name}")
        ratio = nanoseconds(run, "real_time") / nanoseconds(base, "real_time")
        target = TARGETS[area]
        met = "meets" if ratio <= target else "MISSES"
        verdicts.append((name, ratio, target, met))
        spread = ""
        if name in spreads and base_name in spreads:
            spread = f"{spreads[name]['real_time'] * 100:.0f}% / {spreads[base_name]['real_time'] * 100:.0f}%"
        allocs = ""
        if allocations(run):
            allocs = f"{allocations(run)} / {allocations(base)}"
        cpu_ratio = nanoseconds(run, "cpu_time") / nanoseconds(base, "cpu_time")
        rows.append(f"| {area}/{variant} | {size} | {shown_time(nanoseconds(run, 'real_time'))} "
                    f"| {shown_time(nanoseconds(base, 'real_time'))} | {ratio:.2f}x | ≤ {target}x {met} "
                    f"| {cpu_ratio:.2f}x | {spread} | {allocs} |")
    return rows, verdicts


def growth_table(runs):
    series = defaultdict(list)
    for name, run in runs.items():
        area, variant, size = split_name(name)
        series[(area, variant)].append((size, nanoseconds(run, "real_time")))
    rows = ["| benchmark | time at each size | time per binding at each size | added time per added binding |",
            "|---|---|---|---|"]
    for (area, variant) in sorted(series, key=lambda key: (list(TARGETS).index(key[0]), key[1])):
        points = sorted(series[(area, variant)])
        times = ", ".join(f"{size}: {shown_time(ns)}" for size, ns in points)
        if area in PER_CALL:
            rows.append(f"| {area}/{variant} | {times} | one lookup per call | — |")
            continue
        per_binding = ", ".join(f"{size}: {shown_time(ns / size)}" for size, ns in points if size > 0)
        steps = ", ".join(
            f"{low}→{high}: {shown_time((high_ns - low_ns) / (high - low))}"
            for (low, low_ns), (high, high_ns) in zip(points, points[1:]))
        rows.append(f"| {area}/{variant} | {times} | {per_binding} | {steps} |")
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
        base = counts.get(f"{area}/baseline/{size}")
        ratio = f"{counts[name] / base:.2f}x" if base else ""
        rows.append(f"| {area}/{variant} | {size} | {counts[name]:,.0f} | {base:,.0f} | {ratio} |")
    return rows


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    context, runs, spreads = load_runs(sys.argv[1])
    print(f"Run of {context['date']} on {context['num_cpus']} CPUs at {context['mhz_per_cpu']} MHz, "
          f"load average {', '.join(f'{load:.2f}' for load in context.get('load_avg', []))}")
    print()
    for area, what in WHAT.items():
        print(f"- {area}: {what}")
    print()
    rows, verdicts = ratio_table(runs, spreads)
    print("\n".join(rows))
    print()
    print("Cost growth with the number of bindings (real time):")
    print()
    print("\n".join(growth_table(runs)))
    instructions = instruction_table(sys.argv[2:])
    if instructions:
        print()
        print("Instructions per frame under callgrind (collection on only around the measured frames):")
        print()
        print("\n".join(instructions))
    missed = [name for name, _, _, met in verdicts if met != "meets"]
    print()
    print(f"{len(verdicts) - len(missed)} of {len(verdicts)} ratios within target"
          + (f"; missed: {', '.join(missed)}" if missed else ""))


if __name__ == "__main__":
    main()
