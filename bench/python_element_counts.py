"""korva's ufuncs over the states of bench/single_phase_counts.c, for instruction
counts under callgrind (which do not depend on the machine's load):

    single_phase_counts states >STATES
    PYTHONPATH=TREE/build/release/python python3 bench/python_element_counts.py tp|ph COPIES STATES

On one thread, H from (T, p) ("tp", korva.H_TP) or T from (p, h) ("ph", korva.T_PH)
over the states repeated COPIES times, after one call on the states alone (which
builds any table). A process's start and import are the same whatever COPIES is, so
the difference of two runs' counts over the difference of their elements is the
instructions per element: scripts/count-single-phase.sh takes COPIES 1 and 3.
"""
import sys

import numpy as np


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("tp", "ph") or not sys.argv[2].isdigit():
        sys.exit("usage: python_element_counts.py tp|ph COPIES STATES_FILE")
    mode, copies, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    T, p, h = np.loadtxt(path, ndmin=2).T
    import korva

    korva.set_threads(1)
    function, a, b = (korva.H_TP, T, p) if mode == "tp" else (korva.T_PH, p, h)
    function(a, b, 7)
    answers = function(np.tile(a, copies), np.tile(b, copies), 7)
    if not np.isfinite(answers).all():
        sys.exit(f"python_element_counts: {mode} answered a NaN: these states should all have numbers")
    print(f"{answers.size} elements")


if __name__ == "__main__":
    main()
