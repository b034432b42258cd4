#!/usr/bin/env python3
"""The one comparer of every cross-host test: other hosts' answers to a
file of calls against korva-host's (docs/testing.md).

  compare_answers.py [--exact | --tolerance REL] [--calls PARSED [--reasons STDERR]] [--derivatives-apart]
                     [--json] NATIVE.csv ANSWERS...

NATIVE.csv is korva-host --csv: call,result, an array's cells a line each.
Each ANSWERS file is either
  - korva-host --csv output of another build: the same calls, in order;
  - an answer list, a line per call: the value as the 16 hexadecimal digits
    of its double's bits, or an error value (#VALUE!), optionally followed
    by a space and the C interface's outcome code (an outcome without a
    number stands for its error value, its value must be NaN); then,
    optionally, a tab and the call's reason. A list answers every call of
    NATIVE.csv; with --derivatives-apart (the C interface's tables keep
    them apart), a list whose name holds "derivatives" its DerivativeOf
    calls and any other the rest.

A number must be NATIVE's to the bit, or with --tolerance within REL
relative deviation (the worksheet functions call the C run-time's pow and
exp, which differ between run-times in the last bits); NaN matches NaN, an
error value and a text must be the same. With --calls (korva-host --parse of
the calls file) and --reasons (korva-host's stderr beside NATIVE.csv), each
error value's reason in a list must be the one korva-host printed (--calls
alone checks that NATIVE.csv answers those calls). Prints, for each file,
how many answers differ, the largest deviation and where, or with --json a
JSON object a file, every difference in it (for the JavaScript tests, which
run this comparer too); exits 1 when any differs.
"""
import argparse
import csv
import functools
import json
import math
import pathlib
import re
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "scripts"))

DERIVATIVE_FUNCTION = "DerivativeOf"
# korva-host's reason line: "korva-host: FILE:LINE: CALL: #VALUE!: REASON"
# (the call shortened when long).
REASON_LINE = re.compile(r"^korva-host: (.*?:\d+): .*?: (#VALUE!|#NUM!): (.*)$")


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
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


@functools.cache
def error_values():
    """The error value of each outcome code, "" for one with a number: asked
    of the compiled code (scripts/outcome_errors.py) only for a list that
    gives outcome codes."""
    import outcome_errors

    return list(outcome_errors.errors().values())


def read_list(path):
    """An answer list: (value, reason or None) a line."""
    answers = []
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").splitlines(), 1):
        field, _, reason = line.partition("\t")
        parts = field.split()
        if len(parts) not in (1, 2):
            sys.exit(f"{path}:{number}: not VALUE [OUTCOME] [<tab>REASON]: {line!r}")
        value = parts[0] if parts[0].startswith("#") else struct.unpack(">d", bytes.fromhex(parts[0]))[0]
        if len(parts) == 2:
            code = int(parts[1])
            errors = error_values()
            error = errors[code] if 0 <= code < len(errors) else f"outcome {code}"
            if error:
                # An outcome without a number must come with NaN.
                value = error if isinstance(value, float) and math.isnan(value) else f"{error} with {value!r}"
        answers.append((value, reason if "\t" in line else None))
    return answers


def same(a, b):
    """The same text, or the same double to the bit (NaN matching NaN)."""
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    return (math.isnan(a) and math.isnan(b)) or struct.pack(">d", a) == struct.pack(">d", b)


def deviation(a, b):
    if same(a, b):
        return 0.0
    if isinstance(a, str) or isinstance(b, str) or not (math.isfinite(a) and math.isfinite(b)):
        return math.inf
    return abs(a - b) / max(abs(a), abs(b)) if a != b else 0.0


def shown(x):
    return x if isinstance(x, str) else f"{x:.17g}"


def read_calls(calls_path, native):
    calls = [json.loads(line) for line in pathlib.Path(calls_path).read_text(encoding="utf-8").splitlines()]
    if [c["call"] for c in calls] != [call for call, _ in native]:
        sys.exit(f"{calls_path} holds other calls than the native answers (or arrays): make them from the same file")
    return calls


def line_of(where):
    return where.rpartition(":")[2]


def native_reasons(calls, reasons_path):
    """korva-host's reason for each call, by the call's line in the file (the
    file may be named otherwise in the two runs)."""
    by_line = {}
    for line in pathlib.Path(reasons_path).read_text(encoding="utf-8").splitlines():
        found = REASON_LINE.match(line)
        if not found:
            sys.exit(f"{reasons_path}: not a reason line of korva-host: {line!r}")
        by_line[line_of(found.group(1))] = found.group(3)
    return [by_line.get(line_of(c["where"])) for c in calls]


def ulps(a, b):
    """How many doubles apart two numbers' bits are; None for a text."""
    if isinstance(a, str) or isinstance(b, str):
        return None
    (x,), (y,) = struct.unpack(">Q", struct.pack(">d", a)), struct.unpack(">Q", struct.pack(">d", b))
    return abs(x - y)


def compare(path, native, reasons, tolerance, as_json, derivatives_apart):
    """Prints how the file's answers compare; answers whether all agree."""
    if pathlib.Path(path).read_text(encoding="utf-8").startswith("call,result"):
        rows = read_csv(path)
        if [call for call, _ in rows] != [call for call, _ in native]:
            print(f"FAIL {path}: answers other calls than the native ones ({len(rows)} against {len(native)})")
            return False
        pairs = [(call, a, b, None, None) for (call, a), (_, b) in zip(native, rows)]
    else:
        answers = read_list(path)
        places = range(len(native))
        if derivatives_apart:
            derivatives = "derivatives" in pathlib.Path(path).name
            places = [k for k in places if native[k][0].startswith(DERIVATIVE_FUNCTION + "(") == derivatives]
        if len(answers) != len(places):
            print(f"FAIL {path}: {len(answers)} answers for {len(places)} calls")
            return False
        # Reasons are judged only against korva-host's (--reasons).
        pairs = [(native[k][0], native[k][1], value, reasons[k] if reasons else None, reason if reasons else None)
                 for k, (value, reason) in zip(places, answers)]
    worst, worst_row, identical, error_count, bad, differ = 0.0, None, 0, 0, [], []
    for call, a, b, native_reason, reason in pairs:
        d = deviation(a, b)
        identical += same(a, b)
        error_count += isinstance(a, str) and a.startswith("#") and a == b
        if worst_row is None or d > worst:
            worst, worst_row = d, (call, a, b)
        if not same(a, b) and (tolerance == 0 or d > tolerance):
            bad.append(f"{call}: {shown(a)} native, {shown(b)} here, relative deviation {d:.3g} > {tolerance:g}"
                       + (" (the bits must be the same)" if tolerance == 0 else ""))
        elif reason is not None and isinstance(a, str) and a.startswith("#") and reason != native_reason:
            bad.append(f"{call}: {a} with the reason \"{reason}\", korva-host's \"{native_reason}\"")
            differ.append({"call": call, "native": native_reason, "here": reason, "reason": True})
        if not same(a, b):
            differ.append({"call": call, "native": shown(a), "here": shown(b), "ulps": ulps(a, b)})
    if as_json:
        print(json.dumps({"file": str(path), "calls": len(pairs), "identical": identical, "errorValues": error_count,
                          "differ": differ, "failed": len(bad)}))
        return not bad
    for line in bad[:20]:
        print(f"FAIL {path}: {line}")
    if len(bad) > 20:
        print(f"FAIL {path}: ... and {len(bad) - 20} more")
    call, a, b = worst_row if worst_row else ("", "", "")
    reasons_said = " and reasons" if any(r is not None for *_, r in pairs) else ""
    print(f"{'FAIL' if bad else 'ok  '} {path}: {len(pairs)} calls, {identical} identical to the bit"
          f" ({error_count} of them the same error value){reasons_said}, {len(bad)} differ;"
          f" largest relative deviation {worst:.3g}" + (f" at {call} ({shown(a)} against {shown(b)})" if pairs else ""))
    return not bad


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exact", action="store_true", help="every number to the bit (the default)")
    parser.add_argument("--tolerance", type=float, default=0.0, help="relative deviation allowed")
    parser.add_argument("--calls", help="korva-host --parse of the calls file")
    parser.add_argument("--reasons", help="korva-host's stderr beside NATIVE.csv")
    parser.add_argument("--json", action="store_true", help="a JSON object a file, every difference in it")
    parser.add_argument("--derivatives-apart", action="store_true",
                        help="lists named *derivatives* answer the DerivativeOf calls, the others the rest")
    parser.add_argument("native")
    parser.add_argument("answers", nargs="+")
    arguments = parser.parse_args()
    if arguments.reasons and not arguments.calls:
        sys.exit("compare_answers: --reasons needs --calls: the reasons are found by the calls' places")
    native = read_csv(arguments.native)
    calls = read_calls(arguments.calls, native) if arguments.calls else None
    reasons = native_reasons(calls, arguments.reasons) if arguments.reasons else None
    tolerance = 0.0 if arguments.exact else arguments.tolerance
    results = [compare(path, native, reasons, tolerance, arguments.json, arguments.derivatives_apart) for path in arguments.answers]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
