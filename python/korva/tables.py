"""Tables of the fluid from the worksheet functions, as the workbook shows them.

The saturation table here is the worksheet functions': Psat, Vf, Vg, Hf, Hg, Sf and Sg
come from the ancillary correlations, not from the equation of state's own
phase equilibrium, and differ from it in the fourth or fifth digit. For new
work use korva.saturation, which solves the equilibrium and gives every
property of both phases.

    import korva.tables
    table = korva.tables.saturation_table(units=1, start=-100, stop=160, step=20)
    table["Hg"] - table["Hf"]                  # columns by name; table["latent"] is that

    python3 -m korva.tables saturation --units 1 --from -100 --to 160 --step 20 --format markdown
"""
import argparse
import math
import sys

import numpy as np

from . import _korva
from ._constants import UNIT_CODES
from ._scales import Scales

# (field, heading, quantity for the unit, what it is)
SATURATION_COLUMNS = (
    ("T", "T", "temperature", "saturation temperature"),
    ("P", "P", "pressure", "saturation pressure, Psat"),
    ("Vf", "Vf", "specific volume", "specific volume of saturated liquid"),
    ("Vg", "Vg", "specific volume", "specific volume of saturated vapour"),
    ("Hf", "Hf", "specific enthalpy", "enthalpy of saturated liquid"),
    ("Hg", "Hg", "specific enthalpy", "enthalpy of saturated vapour"),
    ("latent", "Hg-Hf", "specific enthalpy", "latent heat of vaporisation, Hg - Hf"),
    ("Sf", "Sf", "specific entropy", "entropy of saturated liquid"),
    ("Sg", "Sg", "specific entropy", "entropy of saturated vapour"),
)


def _temperatures(scales, start, stop, step):
    for name, value in (("start", start), ("stop", stop), ("step", step)):
        if not math.isfinite(value):
            raise ValueError(f"{name} is {value!r}; give a finite number")
    if step <= 0:
        raise ValueError(f"step {step!r}: give a positive temperature step")
    if stop < start:
        raise ValueError(f"the table runs from {start!r} up to {stop!r}: give the lower temperature first")
    unit = scales.unit("temperature")
    low, high = scales.T_triple, scales.T_critical
    # Outside this the saturation functions answer their values at the triple or
    # critical point, which a row labelled with another temperature would misstate.
    # The limits as the functions give them carry the unit conversion's rounding.
    slack = 1e-9 * (high - low)
    if start < low - slack or stop > high + slack:
        raise ValueError(f"{start:g} to {stop:g} {unit} leaves the saturation range: the fluid saturates "
                         f"from its triple point, {low:g} {unit}, to its critical point, {high:g} {unit}")
    count = int(math.floor((stop - start) / step * (1 + 1e-12))) + 1
    if count > 100000:
        raise ValueError(f"{count} rows: give a larger step (at most 100000 rows)")
    return start + step * np.arange(count, dtype=float)


def saturation_table(units=1, start=None, stop=None, step=None):
    """The workbook's saturation table, from the ancillary correlations, from `start` to `stop`.

    `stop` is included when on the step; the unit system is `units`. The
    numbers are the worksheet functions' (Psat, Vf, ..., which use the
    ancillary correlations); korva.saturation gives the equation of state's
    own equilibrium instead.

    Returns a NumPy structured array with the fields of SATURATION_COLUMNS:
    T, P (Psat), Vf, Vg, Hf, Hg, latent (Hg - Hf), Sf, Sg, each the worksheet
    function's answer in that unit system. Defaults: round temperatures from
    the triple point up to the critical point, about twenty rows.
    """
    scales = Scales(units)
    u = scales.units
    if step is None:
        step = _round_step((scales.T_critical - scales.T_triple) / 20.0)
    if start is None:
        start = math.ceil(scales.T_triple / step) * step
    if stop is None:
        stop = math.floor(scales.T_critical / step) * step
    t = _temperatures(scales, float(start), float(stop), float(step))
    table = np.zeros(t.size, dtype=[(field, np.float64) for field, *_ in SATURATION_COLUMNS])
    table["T"] = t
    table["P"] = _korva.Psat(t, u)
    for name in ("Vf", "Vg", "Hf", "Hg", "Sf", "Sg"):
        table[name] = getattr(_korva, name)(t, u)
    table["latent"] = table["Hg"] - table["Hf"]
    return table


def _round_step(rough):
    exponent = math.floor(math.log10(rough))
    for mantissa in (1, 2, 2.5, 5, 10):
        if mantissa * 10.0 ** exponent >= rough:
            return mantissa * 10.0 ** exponent
    return 10.0 ** (exponent + 1)


def headings(units):
    scales = Scales(units)
    return [f"{heading} ({scales.unit(quantity)})" for _, heading, quantity, _ in SATURATION_COLUMNS]


def format_table(table, units, kind="csv", digits=6):
    """The table as CSV or Markdown text, numbers to `digits` significant figures."""
    if not 1 <= digits <= 17:
        raise ValueError(f"digits {digits!r}: give 1 to 17 significant figures")
    head = headings(units)
    rows = [[f"{row[field]:.{digits}g}" for field, *_ in SATURATION_COLUMNS] for row in table]
    if kind == "csv":
        return "\n".join(",".join(cells) for cells in [head] + rows) + "\n"
    if kind == "markdown":
        lines = ["| " + " | ".join(head) + " |", "|" + "---:|" * len(head)]
        lines += ["| " + " | ".join(cells) + " |" for cells in rows]
        return "\n".join(lines) + "\n"
    raise ValueError(f"format {kind!r}: choose csv or markdown")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m korva.tables",
                                     description="Prints tables of the fluid from the worksheet functions, as the workbook "
                                                 "shows them: the saturation table from their ancillary "
                                                 "correlations (korva.saturation in Python solves the "
                                                 "equation's own equilibrium).")
    parser.add_argument("table", choices=("saturation",), help="saturation: T, P, Vf, Vg, Hf, Hg, Hg-Hf, Sf, Sg")
    parser.add_argument("--units", type=int, default=1, choices=UNIT_CODES, metavar="N",
                        help=f"unit code 0-{UNIT_CODES[-1]}, as in the workbook (default 1: degC, bar, kJ/kg)")
    parser.add_argument("--from", dest="start", type=float, help="first temperature (default: first round one)")
    parser.add_argument("--to", dest="stop", type=float, help="last temperature (default: last round one)")
    parser.add_argument("--step", type=float, help="temperature step (default: about twenty rows)")
    parser.add_argument("--format", choices=("csv", "markdown"), default="csv")
    parser.add_argument("--digits", type=int, default=6, help="significant figures (default 6; 17 keeps every bit)")
    parser.add_argument("-o", "--output", help="file to write (default: standard output)")
    args = parser.parse_args(argv)
    try:
        table = saturation_table(args.units, args.start, args.stop, args.step)
        text = format_table(table, args.units, args.format, args.digits)
    except ValueError as error:
        parser.error(str(error))
    if args.output is None:
        sys.stdout.write(text)
        return
    try:
        with open(args.output, "w", encoding="utf-8") as out:
            out.write(text)
    except OSError as error:
        sys.exit(f"korva.tables: cannot write {args.output}: {error.strerror}; choose a writable place with -o")
    print(f"korva.tables: wrote {table.size} rows to {args.output}", file=sys.stderr)


if __name__ == "__main__":
    main()
