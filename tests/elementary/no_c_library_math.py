#!/usr/bin/env python3
"""Fails when an object of the engine, the transport correlations or the
property functions calls one of the C library's elementary functions: each
host's C library rounds them its own way, and the property functions promise
the same bits in every host (docs/elementary.md). sqrt is exact by IEEE 754
and may stay.

  no_c_library_math.py NM OBJECT...
"""
import re
import subprocess
import sys

FORBIDDEN = re.compile(
    r"^(exp|exp2|expm1|exp10|log|log2|log10|log1p|pow|cbrt|hypot|sin|cos|tan|sincos|asin|acos|atan|atan2|"
    r"sinh|cosh|tanh|asinh|acosh|atanh|erf|erfc|tgamma|lgamma)f?(@.*)?$")


def main():
    nm, *objects = sys.argv[1:]
    found = []
    for path in objects:
        listing = subprocess.run([nm, "--undefined-only", path], capture_output=True, text=True, check=True).stdout
        for line in listing.splitlines():
            symbol = line.split()[-1] if line.split() else ""
            if FORBIDDEN.match(symbol):
                found.append((path, symbol))
    for path, symbol in found:
        print(f"{path} calls the C library's {symbol}; call korva::elementary's instead (elementary/elementary.h)")
    print(f"no_c_library_math: {len(objects)} objects, {len(found)} calls of the C library's elementary functions")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
