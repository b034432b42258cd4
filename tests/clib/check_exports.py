#!/usr/bin/env python3
"""libkorva exports what korva.h declares and nothing else.

    check_exports.py NM LIBRARY KORVA_H

Every KORVA_API function of the header must be a defined dynamic symbol of
the library, and every defined dynamic symbol a function of the header.
"""
import re
import subprocess
import sys


def main():
    nm, library, header = sys.argv[1:]
    declared = set(re.findall(r"KORVA_API\s[^;(]*?\b(korva_\w+)\s*\(", open(header).read()))
    listing = subprocess.run([nm, "-D", "--defined-only", library], capture_output=True, text=True, check=True).stdout
    exported = {line.split()[-1] for line in listing.splitlines() if line.strip()}
    missing, extra = sorted(declared - exported), sorted(exported - declared)
    if not declared:
        sys.exit(f"{header}: no KORVA_API declarations found")
    for name in missing:
        print(f"FAIL {library}: korva.h declares {name}, the library does not export it")
    for name in extra:
        print(f"FAIL {library}: exports {name}, which korva.h does not declare (hide it: it is no part of the interface)")
    print(f"{library}: {len(exported)} symbols exported, {len(declared)} declared")
    return 1 if missing or extra else 0


if __name__ == "__main__":
    sys.exit(main())
