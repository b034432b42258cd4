"""A worked example as rows, each with its Calc formula and the same step in
Python: the values from the Python package, and the LibreOffice flat
spreadsheet (.fods) whose formulas compute the same, so that the Calc
end-to-end test can recalculate the workbook and compare every cell.

An example module gives INPUTS, [(key, what, value, unit)], and rows(k): a
list of (section title,) and (key, what, unit, Calc formula with {key} for
the cells, Python step) rows, `k` being the korva module (None when only the
formulas are wanted). Rows are computed in order, so a row may use those
above it.
"""
import argparse
import sys
import xml.sax.saxutils

SERVICE = "ORG.KORVA.CALC.THERMODYNAMICPROPERTIES"


def compute(inputs, rows, given=None):
    """Every key's value, inputs included, as the Python package computes them."""
    values = {key: value for key, _, value, _ in inputs}
    values.update(given or {})
    for row in rows:
        if len(row) > 1:
            values[row[0]] = float(row[4](values))
    return values


def _layout(inputs, rows):
    """Row number (1-based) of each key, and the workbook's rows in order."""
    lines = [("title",), ("note",), (), ("head",), ("inputs",)]
    lines += [("input",) + item for item in inputs]
    for row in rows:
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


def write_fods(path, *, title, note, sheet, inputs, rows, functions):
    """Writes the workbook: `functions` are the Calc names the formulas call, qualified by the service."""
    lines, where = _layout(inputs, rows)

    def cell(key):
        return f"[.C{where[key]}]"

    out = []
    for line in lines:
        kind = line[0] if line else None
        if kind == "title":
            cells = [_string(title, "title")]
        elif kind == "note":
            cells = [_string(note)]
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
            calc = _qualify(formula.format(**{name: cell(name) for name in where}), functions)
            shown = formula.format(**{name: name for name in where}).replace(";1)", "; 1)")
            cells = [_string(key), _string(what),
                     f"<table:table-cell table:formula={xml.sax.saxutils.quoteattr('of:=' + calc)} "
                     'office:value-type="float"/>', _string(unit), _string(shown)]
        else:
            cells = ["<table:table-cell/>"]
        out.append("<table:table-row>" + "".join(cells) + "</table:table-row>")
    with open(path, "w", encoding="utf-8") as f:
        f.write(_HEAD.replace("{sheet}", xml.sax.saxutils.escape(sheet)) + "\n".join(out) + "\n" + _TAIL)


def _qualify(formula, functions):
    """Calc's file format names an add-in function by its service: PSAT( becomes SERVICE.PSAT(."""
    for name in functions:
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
<table:table table:name="{sheet}"><table:table-column table:style-name="key"/><table:table-column table:style-name="wide"/><table:table-column table:style-name="narrow"/><table:table-column table:style-name="narrow"/><table:table-column table:style-name="wide"/>
"""
_TAIL = "</table:table>\n</office:spreadsheet></office:body></office:document>\n"


def print_values(inputs, rows, values):
    for key, what, value, unit in inputs:
        print(f"{key:12} {value:>14.6g} {unit:10} {what}")
    for row in rows:
        if len(row) == 1:
            print(f"-- {row[0]}")
        else:
            print(f"{row[0]:12} {values[row[0]]:>14.6g} {row[2]:10} {row[1]}")


def main(name, description, what, inputs, rows, compute, write_fods):
    """An example's command line: print its values, or with --fods write its workbook."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--fods", help=f"write the Calc workbook here instead of printing the {what}")
    args = parser.parse_args()
    if args.fods:
        write_fods(args.fods)
        print(f"{name}: wrote {args.fods}", file=sys.stderr)
        return
    try:
        import korva  # pylint: disable=import-outside-toplevel
    except ImportError as error:
        sys.exit(f"{name}: cannot import korva ({error}); build it with scripts/build-python.sh and set "
                 "PYTHONPATH=build/py/python")
    print_values(inputs, rows(korva), compute(korva))
