#!/usr/bin/env python3
"""The worksheet functions against the property functions on the same states: states per second of each.

    python3 python/benchmarks/two_families.py [--states N] [--repeats R]

Imports korva from the build tree KORVA_BUILD_DIR (default build/py; build it
with scripts/build-python.sh). On one thread, for N random liquid, vapour and
supercritical states (180-700 K, 1-6000 kPa, code 7), times HofTP against
H_TP and TofPH against T_PH (at the enthalpies HofTP gives), interleaved,
best of R runs each, and prints the ratio and the largest difference.
"""
import argparse
import os
import pathlib
import sys
import time

import numpy as np

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("KORVA_BUILD_DIR", ROOT / "build" / "py")).resolve()
if not (BUILD / "python" / "korva" / "__init__.py").is_file():
    sys.exit(f"two_families: no built korva package in {BUILD / 'python'}; run scripts/build-python.sh first")
sys.path.insert(0, str(BUILD / "python"))
import korva  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--states", type=int, default=10**5, help="states per run (default 100000)")
    parser.add_argument("--repeats", type=int, default=3, help="runs of each, the best counts (default 3)")
    args = parser.parse_args()
    korva.set_threads(1)
    rng = np.random.default_rng(583)
    T = rng.uniform(180.0, 700.0, args.states)
    P = rng.uniform(1.0, 6000.0, args.states)
    h = korva.HofTP(T, P, 7)
    pairs = [(korva.HofTP, korva.H_TP, (T, P, 7)), (korva.TofPH, korva.T_PH, (P, h, 7))]
    print(f"two_families: {args.states} states, one thread, best of {args.repeats}", flush=True)
    print("| worksheet | states/s | property | states/s | ratio | largest difference |")
    print("|---|---:|---:|---:|---:|---:|")
    for worksheet, property_function, arguments in pairs:
        best = {worksheet: float("inf"), property_function: float("inf")}
        for repeat in range(args.repeats):
            for function in best:
                started = time.perf_counter()
                function(*arguments)
                best[function] = min(best[function], time.perf_counter() - started)
            print(f"two_families: {worksheet.__name__} and {property_function.__name__}, run {repeat + 1} of "
                  f"{args.repeats}", file=sys.stderr, flush=True)
        rates = {f: args.states / seconds for f, seconds in best.items()}
        difference = np.nanmax(np.abs(worksheet(*arguments) - property_function(*arguments)))
        print(f"| {worksheet.__name__} | {rates[worksheet]:,.0f} | {property_function.__name__} | "
              f"{rates[property_function]:,.0f} | {rates[property_function] / rates[worksheet]:.1f} | {difference:.3g} |")


if __name__ == "__main__":
    main()
