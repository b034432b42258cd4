#!/usr/bin/env python3
"""libkorva exports what korva.h declares and nothing else; korva.dll imports
only the system's DLLs.

    check_exports.py elf NM LIBRARY KORVA_H        (libkorva.so: nm -D)
    check_exports.py pe OBJDUMP LIBRARY KORVA_H    (korva.dll: objdump -p)

Every KORVA_API function of the header must be exported by the library, and
every export a function of the header.
"""
import re
import subprocess
import sys

# What a bare Windows has: the add-ins import no more (tests/windows/check_pe_tables.py).
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}


def elf(nm, library):
    listing = subprocess.run([nm, "-D", "--defined-only", library], capture_output=True, text=True, check=True).stdout
    return {line.split()[-1] for line in listing.splitlines() if line.strip()}, set()


def pe(objdump, library):
    listing = subprocess.run([objdump, "-p", library], capture_output=True, text=True, check=True).stdout
    imports = {name.lower() for name in re.findall(r"DLL Name: (\S+)", listing)}
    table = listing[listing.index("[Ordinal/Name Pointer] Table"):] if "[Ordinal/Name Pointer] Table" in listing else ""
    exports = set(re.findall(r"^\s+\[\s*\d+\] (\S+)$", table.split("\n\n")[0], re.M))
    return exports, imports


def main():
    kind, tool, library, header = sys.argv[1:]
    declared = set(re.findall(r"KORVA_API\s[^;(]*?\b(korva_\w+)\s*\(", open(header).read()))
    if not declared:
        sys.exit(f"{header}: no KORVA_API declarations found")
    exported, imports = (elf if kind == "elf" else pe)(tool, library)
    failures = [f"korva.h declares {name}, the library does not export it" for name in sorted(declared - exported)]
    failures += [f"exports {name}, which korva.h does not declare (hide it: it is no part of the interface)"
                 for name in sorted(exported - declared)]
    failures += [f"imports {dll}: only {', '.join(sorted(SYSTEM_DLLS))} may be imported, so that it loads on a "
                 "bare Windows (link the run-times in statically)" for dll in sorted(imports - SYSTEM_DLLS)]
    for failure in failures:
        print(f"FAIL {library}: {failure}")
    print(f"{library}: {len(exported)} functions exported, {len(declared)} declared"
          + (f"; imports {', '.join(sorted(imports))}" if imports else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
