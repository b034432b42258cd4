"""One tree's korva module per element, for scripts/bench-bindings.sh.

    PYTHONPATH=TREE_BUILD/python /usr/bin/python3 bench/bindings_python_bench.py PACKAGE_DIR [--elements N]
        [--repeats R]

Times the property ufuncs H_TP and T_PH and the worksheet functions HofTP and
TofPH (on a twentieth of the elements: its fixed solver is some fifty times
slower) on arrays of liquid, vapour, supercritical and two-phase states in unit
system 7, on one thread and on the module's default thread count. Prints one
line per case: its name, the fastest of R runs in ns per element (on a shared
machine the least disturbed; the script takes the median over its rounds), and
a digest of the answers' bytes, by which the script sees whether both trees
gave the same numbers. PACKAGE_DIR is the korva package the script located: importing
any other one is an error, not a measurement.
"""
import argparse
import hashlib
import pathlib
import sys
import time

import numpy as np


def states(n):
    """(T, p) and (p, h) arrays in K, kPa and kJ/kg, the same in every tree."""
    rng = np.random.default_rng(583)
    T = rng.uniform(200.0, 480.0, n)
    p_tp = np.exp(rng.uniform(np.log(10.0), np.log(5000.0), n))
    p_ph = np.exp(rng.uniform(np.log(10.0), np.log(5000.0), n))
    h = rng.uniform(150.0, 450.0, n)
    return (T, p_tp), (p_ph, h)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("package_dir", type=pathlib.Path, help="the korva package that must be imported")
    parser.add_argument("--elements", type=int, default=100_000, help="elements per array (default 100000)")
    parser.add_argument("--repeats", type=int, default=3, help="runs of each case; the fastest counts (default 3)")
    args = parser.parse_args()
    if args.elements < 40 or args.repeats < 1:
        sys.exit("bindings_python_bench: --elements must be 40 or more and --repeats 1 or more")

    import korva

    imported = pathlib.Path(korva.__file__).resolve().parent
    if imported != args.package_dir.resolve():
        sys.exit(f"bindings_python_bench: imported korva from {imported}, not {args.package_dir.resolve()}: "
                 "put the tree's build dir first on PYTHONPATH")
    # The module's default first (what it does when the caller says nothing;
    # the script unsets KORVA_THREADS), so that nothing needs restoring.
    thread_counts = [(None, "default threads")]
    if hasattr(korva, "set_threads"):
        thread_counts.append((1, "1 thread"))

    tp, ph = states(args.elements)
    few = args.elements // 20
    cases = [("H_TP", korva.H_TP, tp), ("T_PH", korva.T_PH, ph), ("HofTP", korva.HofTP, tp),
             ("TofPH", korva.TofPH, tuple(x[:few] for x in ph))]
    for count, label in thread_counts:
        if count is not None:
            korva.set_threads(count)
        for name, function, (a, b) in cases:
            function(a[:100], b[:100], 7)
            times = []
            for _ in range(args.repeats):
                started = time.perf_counter()
                values = function(a, b, 7)
                times.append((time.perf_counter() - started) * 1e9 / a.size)
            if np.isnan(values).all():
                sys.exit(f"bindings_python_bench: {name} answered NaN for every element: nothing was computed")
            digest = hashlib.sha1(np.ascontiguousarray(values, dtype=np.float64).tobytes()).hexdigest()[:16]
            print(f"{name}, {a.size} elements, {label}\t{min(times):.1f}\t{digest}", flush=True)


if __name__ == "__main__":
    main()
