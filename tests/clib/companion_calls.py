#!/usr/bin/env python3
"""The companion's calls, as korva-host --parse reads them, as the tables
the C interface's callers (C, Fortran, Octave) read.

    companion_calls.py PARSED TABLE.tsv

A table row is one call, tab-separated: the property's name, the input
pair's text, a and b as the hexadecimal digits of their doubles' bits, the
unit code. XOf("PH", a, b, u) is ("X", "PH", a, b, u); PropertyOf("X", "P", a,
"H", b, u) is ("X", "PH", a, b, u), its two input names written one after the
other (a name that is not one letter then makes no pair, as PropertyOf has
none for it).

DerivativeOf(pair, a, b, derivative, u) calls go to a second table beside the
first (TABLE with -derivatives before .tsv), a row each: the pair's text, a
and b as above, the derivative's letters, the unit code. The callers'
answers are compared with korva-host's by tests/compare_answers.py.
"""
import json
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import property_list  # noqa: E402

GENERAL = property_list.general_function_name()
DERIVATIVE = property_list.texts()["DERIVATIVE_FUNCTION_NAME"]
SUFFIX = property_list.texts()["PROPERTY_FUNCTION_SUFFIX"]


def bits(x):
    return struct.pack(">d", x).hex()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    parsed_path, table_path = sys.argv[1:]
    rows, derivatives = [], []
    for line in pathlib.Path(parsed_path).read_text(encoding="utf-8").splitlines():
        call = json.loads(line)
        name, args, where = call["name"], call["arguments"], call["where"]
        if any("\t" in a or "\n" in a for a in args if isinstance(a, str)):
            sys.exit(f"{where}: a text holds a tab or line break, which the table cannot carry")
        if name == DERIVATIVE:
            pair, a, b, letters, units = args
            derivatives.append(f"{pair}\t{bits(a)}\t{bits(b)}\t{letters}\t{int(units)}\n")
            continue
        if name == GENERAL:
            output, first, a, second, b, units = args
            pair = first + second
        elif name.endswith(SUFFIX) and len(args) == 4:
            output, pair, a, b, units = name[:-len(SUFFIX)], *args
        else:
            sys.exit(f"{where}: {name} with {len(args)} arguments is no property function call")
        rows.append(f"{output}\t{pair}\t{bits(a)}\t{bits(b)}\t{int(units)}\n")
    pathlib.Path(table_path).write_text("".join(rows), encoding="utf-8")
    path = pathlib.Path(table_path)
    derivative_path = path.with_name(path.stem + "-derivatives" + path.suffix)
    derivative_path.write_text("".join(derivatives), encoding="utf-8")
    print(f"companion calls: {len(rows)} calls from {parsed_path} in {table_path}, "
          f"{len(derivatives)} derivatives in {derivative_path}")


if __name__ == "__main__":
    sys.exit(main())
