#!/usr/bin/env python3
"""Compares the results of one set of calls from several builds of the add-in.

  compare_results.py [--exact] REFERENCE.csv OTHER.csv...

Each file is korva-host's --csv output (call,result; an array's cells a line
each, the call followed by [row,column]). Every other build must
answer every call of the reference, in the same order, within a relative
deviation of 1e-12: the worksheet functions call the C run-time's pow and exp,
which differ between Windows and the native build in the last bits. With
--exact (the property functions, which use our own elementary functions),
every answer must be the reference's to the bit. A non-finite result, and an
error value (#VALUE!, #NUM!) and a text (ReasonOf's, an array's headings),
must be matched exactly. Prints, for each build,
how many answers differ from the reference's, the largest deviation and the
call that showed it.
"""
import csv
import math
import sys

TOLERANCE = 1e-12


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != ["call", "result"]:
        sys.exit(f"{path}: not korva-host --csv output (first line {rows[:1]}); rerun korva-host with --csv")
    return [(call, value_of(result)) for call, result in rows[1:]]


def value_of(result):
    """A number, or the text itself: an error value or a text answer."""
    if result.startswith("#"):
        return result
    try:
        return float(result)
    except ValueError:
        return result


def deviation(a, b):
    if isinstance(a, str) or isinstance(b, str):
        return 0.0 if a == b else math.inf
    if math.isnan(a) or math.isnan(b) or math.isinf(a) or math.isinf(b):
        same = (math.isnan(a) and math.isnan(b)) or a == b
        return 0.0 if same else math.inf
    if a == b:
        return 0.0
    return abs(a - b) / max(abs(a), abs(b))


def shown(x):
    return x if isinstance(x, str) else f"{x:.17g}"


def main():
    global TOLERANCE
    arguments = sys.argv[1:]
    if arguments[:1] == ["--exact"]:
        TOLERANCE = 0.0
        arguments = arguments[1:]
    if len(arguments) < 2:
        sys.exit("usage: compare_results.py [--exact] REFERENCE.csv OTHER.csv...")
    reference_path, *others = arguments
    reference = read(reference_path)
    failed = False
    for path in others:
        rows = read(path)
        if [call for call, _ in rows] != [call for call, _ in reference]:
            print(f"FAIL {path}: answers other calls than {reference_path} ({len(rows)} against {len(reference)})")
            failed = True
            continue
        worst, worst_row, identical, errors, bad = 0.0, None, 0, 0, []
        for (call, a), (_, b) in zip(reference, rows):
            d = deviation(a, b)
            errors += isinstance(a, str) and a.startswith("#") and a == b
            identical += a == b or (isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b))
            if worst_row is None or d > worst:
                worst, worst_row = d, (call, a, b)
            if d > TOLERANCE:
                bad.append((call, a, b, d))
        for call, a, b, d in bad:
            print(f"FAIL {path}: {call}: {shown(a)} here {shown(b)}, relative deviation {d:.3g} > {TOLERANCE:g}"
                  + (" (the bits must be the same)" if TOLERANCE == 0 else ""))
        failed |= bool(bad)
        call, a, b = worst_row
        print(f"{'FAIL' if bad else 'ok  '} {path}: {len(rows)} calls, {identical} identical to the bit"
              f" ({errors} of them the same error value), {len(rows) - identical} differ;"
              f" largest relative deviation {worst:.3g} at {call} ({shown(a)} against {shown(b)})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
