#!/usr/bin/env python3
"""korva.state against one property ufunc per property: states per second for every property at once.

    python3 python/benchmarks/state_solves.py [--states N] [--threads T] [--repeats R]

Imports korva from the build tree KORVA_BUILD_DIR (default build/py; build it
with scripts/build-python.sh). For N states from (p, h) and from (T, p), in
liquid, vapour and supercritical phases in random order, times korva.state
for all properties (one solve a state) and one ufunc per property, Cp_PH and the
like (one solve a state and property), and the best of R runs of each.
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
    sys.exit(f"state_solves: no built korva package in {BUILD / 'python'}; run scripts/build-python.sh first")
sys.path.insert(0, str(BUILD / "python"))
import korva  # noqa: E402


def best_time(repeats, run):
    best = float("inf")
    for _ in range(repeats):
        started = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - started)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--states", type=int, default=10**5, help="states per run (default 100000)")
    parser.add_argument("--threads", type=int, default=None, help="thread count (default: every core)")
    parser.add_argument("--repeats", type=int, default=3, help="runs of each; the best is reported (default 3)")
    args = parser.parse_args()
    korva.set_threads(args.threads)
    print(f"state_solves: korva {korva.__version__}, {korva.get_threads()} threads, "
          f"load average {os.getloadavg()[0]:.2f} at start")
    rng = np.random.default_rng(583)
    T = rng.uniform(180.0, 700.0, args.states)
    P = np.exp(rng.uniform(np.log(1.0), np.log(6000.0), args.states))
    H = korva.H_TP(T, P, korva.K_KPA_KJ)
    names = [p.name for p in korva.properties()]
    for pair, a, b in (("TP", T, P), ("PH", P, H)):
        print(f"state_solves: {pair}, {args.states} states, {len(names)} properties", flush=True)
        ufuncs = [getattr(korva, name + "Of" + pair) for name in names]
        inputs = {pair[0]: a, pair[1]: b}
        at_once = best_time(args.repeats, lambda: korva.state(korva.K_KPA_KJ, **inputs))
        one_by_one = best_time(args.repeats, lambda: [f(a, b, korva.K_KPA_KJ) for f in ufuncs])
        print(f"  korva.state:    {args.states / at_once:12,.0f} states/s with all properties")
        print(f"  {len(korva.properties())} ufuncs:      {args.states / one_by_one:12,.0f} states/s with all properties "
              f"({one_by_one / at_once:.1f} times as long)")


if __name__ == "__main__":
    main()
