#!/usr/bin/python3
"""A simple Rankine cycle of the fluid, worked with the worksheet functions.

    PYTHONPATH=build/py/python /usr/bin/python3 examples/rankine_cycle.py            # the cycle, printed
    PYTHONPATH=build/py/python /usr/bin/python3 examples/rankine_cycle.py --fods F   # writes the Calc workbook

The workbook (examples/rankine-cycle.fods) and the printout come from the one
list of rows below: each row has the Calc formula and the same step in
Python, so the Calc end-to-end test can recalculate the workbook and compare
every cell with what the Python package computes.

Cycle, unit code 1 (degC, bar, kJ/kg, kJ/(kg K)): 1 saturated liquid leaves
the condenser; 2 the pump raises it to the evaporating pressure; 3 saturated
vapour leaves the evaporator; 4 the turbine expands it to the condensing
pressure. Pump and turbine have isentropic efficiencies.
"""
import argparse
import sys
import xml.sax.saxutils

UNITS = 1
SERVICE = "ORG.KORVA.CALC.THERMODYNAMICPROPERTIES"

# (key, what, value, unit)
INPUTS = [
    ("t_cond", "condensing temperature", 40.0, "°C"),
    ("t_evap", "evaporating temperature", 140.0, "°C"),
    ("eta_pump", "pump isentropic efficiency", 0.7, "-"),
    ("eta_turbine", "turbine isentropic efficiency", 0.8, "-"),
    ("mass_flow", "mass flow", 10.0, "kg/s"),
]


def rows(k):
    """(key, what, unit, Calc formula with {key} for cells, Python value) for each computed row.

    `k` is the korva module; values are computed in order, so a row may use the ones above it.
    """
    return [
        ("state 1: pump inlet, saturated liquid",),
        ("p1", "pressure", "bar", "PSAT({t_cond};1)", lambda v: k.Psat(v["t_cond"], UNITS)),
        ("h1", "enthalpy", "kJ/kg", "HF({t_cond};1)", lambda v: k.Hf(v["t_cond"], UNITS)),
        ("s1", "entropy", "kJ/(kg·K)", "SF({t_cond};1)", lambda v: k.Sf(v["t_cond"], UNITS)),
        ("v1", "specific volume", "m³/kg", "VF({t_cond};1)", lambda v: k.Vf(v["t_cond"], UNITS)),
        ("state 2: pump outlet, compressed liquid",),
        ("p2", "pressure", "bar", "PSAT({t_evap};1)", lambda v: k.Psat(v["t_evap"], UNITS)),
        ("h2s", "enthalpy after an isentropic pump", "kJ/kg", "HOFPS({p2};{s1};1)",
         lambda v: k.HofPS(v["p2"], v["s1"], UNITS)),
        ("h2", "enthalpy", "kJ/kg", "{h1}+({h2s}-{h1})/{eta_pump}",
         lambda v: v["h1"] + (v["h2s"] - v["h1"]) / v["eta_pump"]),
        ("t2", "temperature", "°C", "TOFPH({p2};{h2};1)", lambda v: k.TofPH(v["p2"], v["h2"], UNITS)),
        ("s2", "entropy", "kJ/(kg·K)", "SOFTP({t2};{p2};1)", lambda v: k.SofTP(v["t2"], v["p2"], UNITS)),
        ("state 3: turbine inlet, saturated vapour",),
        ("h3", "enthalpy", "kJ/kg", "HG({t_evap};1)", lambda v: k.Hg(v["t_evap"], UNITS)),
        ("s3", "entropy", "kJ/(kg·K)", "SG({t_evap};1)", lambda v: k.Sg(v["t_evap"], UNITS)),
        ("v3", "specific volume", "m³/kg", "VG({t_evap};1)", lambda v: k.Vg(v["t_evap"], UNITS)),
        ("state 4: turbine outlet",),
        ("h4s", "enthalpy after an isentropic turbine", "kJ/kg", "HOFPS({p1};{s3};1)",
         lambda v: k.HofPS(v["p1"], v["s3"], UNITS)),
        ("h4", "enthalpy", "kJ/kg", "{h3}-{eta_turbine}*({h3}-{h4s})",
         lambda v: v["h3"] - v["eta_turbine"] * (v["h3"] - v["h4s"])),
        ("t4", "temperature", "°C", "TOFPH({p1};{h4};1)", lambda v: k.TofPH(v["p1"], v["h4"], UNITS)),
        ("s4", "entropy", "kJ/(kg·K)", "SOFTP({t4};{p1};1)", lambda v: k.SofTP(v["t4"], v["p1"], UNITS)),
        ("superheat_4", "superheat at the turbine outlet", "K", "{t4}-TSAT({p1};1)",
         lambda v: v["t4"] - k.Tsat(v["p1"], UNITS)),
        ("cycle",),
        ("w_pump", "pump work", "kJ/kg", "{h2}-{h1}", lambda v: v["h2"] - v["h1"]),
        ("w_turbine", "turbine work", "kJ/kg", "{h3}-{h4}", lambda v: v["h3"] - v["h4"]),
        ("w_net", "net work", "kJ/kg", "{w_turbine}-{w_pump}", lambda v: v["w_turbine"] - v["w_pump"]),
        ("q_in", "heat input (evaporator)", "kJ/kg", "{h3}-{h2}", lambda v: v["h3"] - v["h2"]),
        ("q_out", "heat rejected (condenser)", "kJ/kg", "{h4}-{h1}", lambda v: v["h4"] - v["h1"]),
        ("efficiency", "thermal efficiency, w_net / q_in", "-", "{w_net}/{q_in}", lambda v: v["w_net"] / v["q_in"]),
        ("carnot", "Carnot efficiency between the two temperatures", "-",
         "1-({t_cond}+273.15)/({t_evap}+273.15)", lambda v: 1 - (v["t_cond"] + 273.15) / (v["t_evap"] + 273.15)),
        ("power", "net power", "kW", "{mass_flow}*{w_net}", lambda v: v["mass_flow"] * v["w_net"]),
        ("heat", "heat input", "kW", "{mass_flow}*{q_in}", lambda v: v["mass_flow"] * v["q_in"]),
        ("balance", "energy balance q_in - q_out - w_net", "kJ/kg", "{q_in}-{q_out}-{w_net}",
         lambda v: v["q_in"] - v["q_out"] - v["w_net"]),
    ]


def compute(k, inputs=None):
    """Every key's value, inputs included, as the Python package computes them."""
    values = {key: value for key, _, value, _ in INPUTS}
    values.update(inputs or {})
    for row in rows(k):
        if len(row) > 1:
            values[row[0]] = float(row[4](values))
    return values


def _layout():
    """Row number (1-based) of each key, and the workbook's rows in order."""
    lines = [("title",), ("note",), (), ("head",), ("inputs",)]
    lines += [("input",) + item for item in INPUTS]
    for row in rows(None):
        lines.append(() if len(row) == 1 else ("row",) + row)
        if len(row) == 1:
            lines.append(("section", row[0]))
    where = {}
    for number, line in enumerate(lines, start=1):
        if line and line[0] in ("input", "row"):
            where[line[1]] = number
    return lines, where


def _string(text, style=None):
    styled = f' table:style-name="{style}"' if style else ""
    return f'<table:table-cell office:value-type="string"{styled}><text:p>{xml.sax.saxutils.escape(text)}</text:p></table:table-cell>'


def write_fods(path):
    lines, where = _layout()

    def cell(key):
        return f"[.C{where[key]}]"

    out = []
    for line in lines:
        kind = line[0] if line else None
        if kind == "title":
            cells = [_string("Rankine cycle of the KORVA-583 fluid (unit code 1: °C, bar, m³/kg, kJ/kg, kJ/(kg·K))",
                             "title")]
        elif kind == "note":
            cells = [_string("Change the inputs in column C; every other value is a formula of the add-in's "
                             "functions. Column E shows the formula.")]
        elif kind == "head":
            cells = [_string(text, "head") for text in ("key", "quantity", "value", "unit", "how")]
        elif kind == "inputs":
            cells = [_string("inputs", "head")]
        elif kind == "section":
            cells = [_string(line[1], "head")]
        elif kind == "input":
            _, key, what, value, unit = line
            cells = [_string(key), _string(what),
                     f'<table:table-cell office:value-type="float" office:value="{value!r}" table:style-name="input">'
                     f"<text:p>{value!r}</text:p></table:table-cell>", _string(unit), _string("given")]
        elif kind == "row":
            _, key, what, unit, formula, _ = line
            calc = formula.format(**{name: cell(name) for name in where})
            calc = _qualify(calc)
            shown = formula.format(**{name: name for name in where}).replace(";1)", "; 1)")
            cells = [_string(key), _string(what),
                     f"<table:table-cell table:formula={xml.sax.saxutils.quoteattr('of:=' + calc)} "
                     'office:value-type="float"/>', _string(unit), _string(shown)]
        else:
            cells = ["<table:table-cell/>"]
        out.append("<table:table-row>" + "".join(cells) + "</table:table-row>")
    with open(path, "w", encoding="utf-8") as f:
        f.write(_HEAD + "\n".join(out) + "\n" + _TAIL)


def _qualify(formula):
    """Calc's file format names an add-in function by its service: PSAT( becomes SERVICE.PSAT(."""
    for name in ("PSAT", "TSAT", "VF", "VG", "HF", "HG", "SF", "SG", "HOFPS", "TOFPH", "TOFPS", "SOFTP", "HOFTP"):
        formula = _replace_call(formula, name)
    return formula


def _replace_call(formula, name):
    result, i = "", 0
    while True:
        j = formula.find(name + "(", i)
        if j < 0:
            return result + formula[i:]
        # A whole name only: not the tail of a longer one.
        if j > 0 and (formula[j - 1].isalnum() or formula[j - 1] == "."):
            result += formula[i:j + len(name)]
        else:
            result += formula[i:j] + SERVICE + "." + name
        i = j + len(name)


_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <style:style style:name="key" style:family="table-column"><style:table-column-properties style:column-width="2.6cm"/></style:style>
 <style:style style:name="wide" style:family="table-column"><style:table-column-properties style:column-width="7cm"/></style:style>
 <style:style style:name="narrow" style:family="table-column"><style:table-column-properties style:column-width="2.8cm"/></style:style>
 <style:style style:name="title" style:family="table-cell"><style:text-properties fo:font-weight="bold" fo:font-size="12pt"/></style:style>
 <style:style style:name="head" style:family="table-cell"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="input" style:family="table-cell"><style:table-cell-properties fo:background-color="#fff2cc"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Rankine cycle"><table:table-column table:style-name="key"/><table:table-column table:style-name="wide"/><table:table-column table:style-name="narrow"/><table:table-column table:style-name="narrow"/><table:table-column table:style-name="wide"/>
"""
_TAIL = "</table:table>\n</office:spreadsheet></office:body></office:document>\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fods", help="write the Calc workbook here instead of printing the cycle")
    args = parser.parse_args()
    if args.fods:
        write_fods(args.fods)
        print(f"rankine_cycle: wrote {args.fods}", file=sys.stderr)
        return
    try:
        import korva  # pylint: disable=import-outside-toplevel
    except ImportError as error:
        sys.exit(f"rankine_cycle: cannot import korva ({error}); build it with scripts/build-python.sh and set "
                 "PYTHONPATH=build/py/python")
    values = compute(korva)
    for row in [(key, what, value, unit) for key, what, value, unit in INPUTS]:
        print(f"{row[0]:12} {row[2]:>14.6g} {row[3]:10} {row[1]}")
    for row in rows(korva):
        if len(row) == 1:
            print(f"-- {row[0]}")
        else:
            print(f"{row[0]:12} {values[row[0]]:>14.6g} {row[2]:10} {row[1]}")


if __name__ == "__main__":
    main()
