#!/usr/bin/env python3
"""Per benchmark row, the median CPU time of each side's runs and their ratio.

  compare_runs.py BEFORE.json... -- AFTER.json...

Each file is Google Benchmark's JSON output; every repetition of every file
counts as one sample of its side.
"""
import json
import statistics
import sys


def samples(paths):
    rows = {}
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type") == "aggregate":
                    continue
                per_call = b["cpu_time"] / b.get("calls", 1)
                rows.setdefault(b["run_name"], []).append(per_call)
    return rows


def main():
    arguments = sys.argv[1:]
    if "--" not in arguments:
        sys.exit("usage: compare_runs.py BEFORE.json... -- AFTER.json...")
    split = arguments.index("--")
    before, after = samples(arguments[:split]), samples(arguments[split + 1:])
    print("| row | before ns/call | after ns/call | after / before |")
    print("|---|---:|---:|---:|")
    ratios = []
    for name in before:
        if name not in after:
            continue
        b, a = statistics.median(before[name]), statistics.median(after[name])
        ratios.append(a / b)
        print(f"| {name} | {b:.1f} | {a:.1f} | {a / b:.3f} |")
    if ratios:
        print(f"\n{len(ratios)} rows; ratio median {statistics.median(ratios):.3f}, "
              f"largest {max(ratios):.3f}, smallest {min(ratios):.3f}")


if __name__ == "__main__":
    main()
