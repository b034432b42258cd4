#!/usr/bin/python3
"""Converts a Calc workbook that calls our functions into an Excel workbook.

    workbook-to-xlsx.py --oxt build/py/calc_extension/korva-calc.oxt --korva build/py/python \
        --out dist examples/rankine-cycle.fods

Headless LibreOffice, with the Calc extension installed into a throw-away
profile so that the saved cells hold computed numbers, writes the .xlsx. Calc
saves an extension's function under its service name
(org.korva.calc.thermodynamicproperties.psat); Excel knows it by the name the
spreadsheet add-ins register (Psat, CpOf), so the formulas are renamed in the file.
Run with /usr/bin/python3 (the interpreter the UNO bridge is built for).
"""
import argparse
import os
import re
import shutil
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVICE = "org.korva.calc.thermodynamicproperties."


def rename_functions(xlsx, names):
    """Rewrites service-qualified calls to the add-in's names in every sheet; returns how many."""
    by_lower = {name.lower(): name for name in names}
    pattern = re.compile(re.escape(SERVICE) + r"([a-z]+)\(", re.IGNORECASE)
    count = 0

    def rename(match):
        nonlocal count
        name = by_lower.get(match.group(1).lower())
        if name is None:
            sys.exit(f"workbook-to-xlsx: {xlsx} calls {match.group(0)}, not one of the add-in's functions")
        count += 1
        return name + "("

    renamed = xlsx + ".renamed"
    with zipfile.ZipFile(xlsx) as source, zipfile.ZipFile(renamed, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            data = source.read(item)
            if item.filename.startswith("xl/worksheets/") and item.filename.endswith(".xml"):
                data = pattern.sub(rename, data.decode("utf-8")).encode("utf-8")
            target.writestr(item, data)
    os.replace(renamed, xlsx)
    return count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("workbook", help="the .fods or .ods to convert")
    parser.add_argument("--oxt", required=True, help="the Calc extension, korva-calc.oxt")
    parser.add_argument("--korva", required=True, help="the folder that holds the built Python package korva")
    parser.add_argument("--out", default="dist", help="folder for the .xlsx (default dist)")
    parser.add_argument("--office", default="/usr/lib/libreoffice/program")
    args = parser.parse_args()
    for path, what in ((args.workbook, "workbook"), (args.oxt, "Calc extension")):
        if not os.path.isfile(path):
            sys.exit(f"workbook-to-xlsx: the {what} {path} does not exist; build it first (scripts/build-charts.sh)")
    sys.path[:0] = [args.korva, os.path.join(ROOT, "calc_extension")]
    import korva  # pylint: disable=import-error,import-outside-toplevel
    import end_to_end_test as calc  # pylint: disable=import-error,import-outside-toplevel

    work_dir = tempfile.mkdtemp(prefix="korva-xlsx-")
    office = calc.Office(args.office, work_dir)
    try:
        print("workbook-to-xlsx: installing the Calc extension into a throw-away profile", flush=True)
        office.create_profile()
        office.install(args.oxt)
        print(f"workbook-to-xlsx: converting {args.workbook}", flush=True)
        # The first start after an extension went in ends with code 81 once.
        for _ in range(3):
            code, output = office._run(  # pylint: disable=protected-access
                office.soffice_args() + ["--convert-to", "xlsx", "--outdir", os.path.abspath(args.out),
                                         os.path.abspath(args.workbook)], "the conversion", 180)
            if code != calc.PROFILE_FIRST_START:
                break
        xlsx = os.path.join(args.out, os.path.splitext(os.path.basename(args.workbook))[0] + ".xlsx")
        if code != 0 or not os.path.isfile(xlsx):
            sys.exit(f"workbook-to-xlsx: LibreOffice did not write {xlsx} (exit {code}):\n{output}")
    finally:
        office.stop()
        shutil.rmtree(work_dir, ignore_errors=True)
    with zipfile.ZipFile(xlsx) as saved:
        sheets = "".join(saved.read(n).decode("utf-8") for n in saved.namelist() if n.startswith("xl/worksheets/"))
    if 't="e"' in sheets:
        sys.exit(f"workbook-to-xlsx: {xlsx} holds error cells; the extension did not compute them")
    names = [f.name for f in korva.functions()] + [p.function for p in korva.properties()] + [korva.PropertyOf.__name__]
    count = rename_functions(xlsx, names)
    print(f"workbook-to-xlsx: wrote {xlsx} ({count} calls named as the spreadsheet add-in registers them)")


if __name__ == "__main__":
    main()
