#!/usr/bin/env python3
"""The companion's call file as a table the C interface's callers read, and
their answers against the native companion's.

    companion_calls.py table CALLS.txt TABLE.tsv
    companion_calls.py compare NATIVE.csv ANSWERS... [--tolerance REL]

A table row is one call, tab-separated: the property's name, the input
pair's text, a and b as the hexadecimal digits of their doubles' bits, the
unit code. XOf("PH", a, b, u) is ("X", "PH", a, b, u); PropertyOf("X", "P", a,
"H", b, u) is ("X", "PH", a, b, u), its two input names written one after the
other (a name that is not one letter then makes no pair, as PropertyOf has
none for it).

DerivativeOf(pair, a, b, derivative, u) calls go to a second table beside the
first (TABLE with -derivatives before .tsv), a row each: the pair's text, a
and b as above, the derivative's letters, the unit code; an answer file whose
name holds "derivatives" answers those calls, the others the property calls.

An answer file has one line per table row: the value's bits in 16
hexadecimal digits and the outcome code. NATIVE.csv is korva-host --csv on
a companion add-in (the native one, or a Windows one under the same loader):
a number there must be the same bits with an outcome that has a number
(exactly, or within REL relative with --tolerance, for the Windows
run-time's last bits), an error value the same error value, by the
spreadsheet's mapping of outcomes (scripts/outcome_errors.py).
"""
import csv
import math
import pathlib
import re
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))

TOKEN = re.compile(r'\s*(?:"((?:[^"]|"")*)"|([-+0-9.eE]+)|(,)|(\)))')
CALL = re.compile(r"\s*(\w+)\(")


def arguments(line, where):
    """The arguments of one call NAME(...): texts as str, numbers as float, up to its closing parenthesis."""
    head = CALL.match(line)
    if not head:
        raise SystemExit(f"{where}: not a call NAME(...): {line!r}")
    position, found = head.end(), []
    while True:
        token = TOKEN.match(line, position)
        if not token:
            raise SystemExit(f"{where}: cannot read the arguments at {line[position:]!r}")
        text, number, comma, close = token.groups()
        position = token.end()
        if close:
            return head.group(1), found
        if text is not None:
            found.append(text.replace('""', '"'))
        elif number is not None:
            found.append(float(number))


def bits(x):
    return struct.pack(">d", x).hex()


def derivative_table_of(table_path):
    path = pathlib.Path(table_path)
    return path.with_name(path.stem + "-derivatives" + path.suffix)


def is_derivative_call(call):
    return call.startswith("DerivativeOf(")


def table(calls_path, table_path):
    rows, derivatives = [], []
    for number, line in enumerate(pathlib.Path(calls_path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        where = f"{calls_path}:{number}"
        name, args = arguments(line, where)
        if name == "DerivativeOf":
            pair, a, b, letters, units = args
            derivatives.append(f"{pair}\t{bits(a)}\t{bits(b)}\t{letters}\t{int(units)}\n")
            continue
        if name == "PropertyOf":
            output, first, a, second, b, units = args
            pair = first + second
        elif name.endswith("Of") and len(args) == 4:
            output, pair, a, b, units = name[:-2], *args
        else:
            raise SystemExit(f"{where}: {name} with {len(args)} arguments is no property function call")
        for text in (output, pair):
            if "\t" in text or "\n" in text:
                raise SystemExit(f"{where}: a text holds a tab or line break, which the table cannot carry")
        rows.append(f"{output}\t{pair}\t{bits(a)}\t{bits(b)}\t{int(units)}\n")
    pathlib.Path(table_path).write_text("".join(rows), encoding="utf-8")
    derivative_path = derivative_table_of(table_path)
    derivative_path.write_text("".join(derivatives), encoding="utf-8")
    print(f"companion calls: {len(rows)} calls from {calls_path} in {table_path}, "
          f"{len(derivatives)} derivatives in {derivative_path}")


def compare(native_path, answer_paths, tolerance):
    import outcome_errors

    shown = list(outcome_errors.errors().values())  # in the order of the outcome codes
    with open(native_path, newline="") as f:
        every = list(csv.reader(f))[1:]
    failed = False
    for path in answer_paths:
        derivatives = "derivatives" in pathlib.Path(path).name
        native = [row for row in every if is_derivative_call(row[0]) == derivatives]
        lines = pathlib.Path(path).read_text().split()
        answers = list(zip(lines[0::2], lines[1::2]))
        if len(answers) != len(native):
            print(f"FAIL {path}: {len(answers)} answers for {len(native)} calls")
            failed = True
            continue
        identical, worst, bad = 0, 0.0, []
        for (call, expected), (value_bits, outcome) in zip(native, answers):
            value = struct.unpack(">d", bytes.fromhex(value_bits))[0]
            code = int(outcome)
            error = shown[code] if 0 <= code < len(shown) else f"outcome {code}"
            if expected.startswith("#"):
                ok = error == expected and math.isnan(value)
                identical += ok
            else:
                reference = float(expected)
                same = error == "" and bits(value) == bits(reference)
                identical += same
                deviation = math.inf if error or math.isnan(value) else abs(value - reference) / max(abs(reference), 1e-300)
                worst = max(worst, 0.0 if same else deviation)
                ok = same or deviation <= tolerance
            if not ok:
                bad.append(f"{call}: native {expected}, here {value!r} with outcome {code} ({error or 'a number'})")
        for line in bad[:20]:
            print(f"FAIL {path}: {line}")
        failed |= bool(bad)
        print(f"{'FAIL' if bad else 'ok  '} {path}: {len(answers)} calls, {identical} with the bits or error value"
              f" of {pathlib.Path(native_path).name}, {len(answers) - identical} differ,"
              f" largest relative deviation {worst:.3g}")
    return 1 if failed else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "table":
        return table(sys.argv[2], sys.argv[3])
    if len(sys.argv) >= 4 and sys.argv[1] == "compare":
        rest, tolerance = sys.argv[2:], 0.0
        if "--tolerance" in rest:
            at = rest.index("--tolerance")
            tolerance = float(rest[at + 1])
            del rest[at:at + 2]
        return compare(rest[0], rest[1:], tolerance)
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
