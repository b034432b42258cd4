#!/usr/bin/env python3
"""Thread scaling of the ufuncs: states per second on 1 thread and on N threads.

    python3 python/benchmarks/thread_scaling.py [--threads N] [--repeats R]

Imports korva from the build tree KORVA_BUILD_DIR (default build/py; build it
with scripts/build-python.sh). Runs 10**6 HofTP and 10**5 TofPH states,
interleaving the thread counts, and reports the best of R runs of each,
with the cores the run actually got (process CPU time over wall time): on a
shared machine a low speed-up with fewer than N cores got is the machine's
load, not the split.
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
    sys.exit(f"thread_scaling: no built korva package in {BUILD / 'python'}; run scripts/build-python.sh first")
sys.path.insert(0, str(BUILD / "python"))
import korva  # noqa: E402


def workloads():
    rng = np.random.default_rng(583)
    n = 10**6
    # Liquid, vapour and supercritical states in K and kPa, in random order.
    T = rng.uniform(180.0, 700.0, n)
    P = np.exp(rng.uniform(np.log(1.0), np.log(6000.0), n))
    m = 10**5
    H = korva.HofTP(T[:m], P[:m], korva.K_KPA_KJ)
    return [("HofTP", korva.HofTP, (T, P)), ("TofPH", korva.TofPH, (P[:m], H))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--threads", type=int, default=2, help="the thread count to compare with 1 (default 2)")
    parser.add_argument("--repeats", type=int, default=3, help="runs of each count; the best is reported (default 3)")
    args = parser.parse_args()
    print(f"thread_scaling: korva {korva.__version__} from {korva.__file__}")
    print(f"thread_scaling: {korva._korva.available_cores()} cores available, "
          f"load average {os.getloadavg()[0]:.2f} at start")
    print("thread_scaling: preparing the states")
    results = []
    for name, ufunc, states in workloads():
        n = states[0].size
        best = {}
        per_cpu_second = {}
        for run in range(args.repeats):
            for threads in (1, args.threads):
                korva.set_threads(threads)
                started, cpu_started = time.perf_counter(), time.process_time()
                ufunc(*states, korva.K_KPA_KJ)
                elapsed = time.perf_counter() - started
                cores = (time.process_time() - cpu_started) / elapsed
                if threads not in best or elapsed < best[threads][0]:
                    best[threads] = (elapsed, cores)
                per_cpu_second[threads] = max(per_cpu_second.get(threads, 0.0), n / (elapsed * cores))
                print(f"thread_scaling: {name} {n} states, {threads} thread(s), run {run + 1}/{args.repeats}: "
                      f"{elapsed:.2f} s, {cores:.2f} cores got", flush=True)
        results.append((name, n, best[1], best[args.threads], per_cpu_second[1], per_cpu_second[args.threads]))
    print(f"thread_scaling: load average {os.getloadavg()[0]:.2f} at end")
    print()
    # States per CPU-second equal for both counts: the split costs nothing, and
    # the speed-up is the cores the machine gave.
    print(f"| function | states | 1 thread, states/s | {args.threads} threads, states/s | speed-up "
          f"| cores got with {args.threads} | states per CPU-second, 1 / {args.threads} |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for name, n, (one, _), (many, cores), cpu_one, cpu_many in results:
        print(f"| {name} | {n} | {n / one:,.0f} | {n / many:,.0f} | {one / many:.2f} | {cores:.2f} "
              f"| {cpu_one:,.0f} / {cpu_many:,.0f} |")


if __name__ == "__main__":
    main()
