"""The property functions as the one list in properties/property_list.h names
them, for the scripts that generate or check files from it.

    import property_list   (with scripts/ on sys.path)
    property_list.properties()     -> [Property(name, help, description, quantity)]
    property_list.inputs()         -> [Input(letter, help, quantity)]
    property_list.pairs()          -> [Pair(first, second)]   (letters, in the engine's order)
    property_list.input_pairs()    -> [InputPair(first, second)]   (the two Input records)
    property_list.function_names() -> ["TOf", ..., "SigmaOf", "PropertyOf", "DerivativeOf"]
    property_list.texts()          -> {"GENERAL_FUNCTION_NAME": "PropertyOf", ...}
    property_list.outcomes()       -> [Outcome(name, constant, error, text)]   (properties/outcome_list.h,
                                      in the order of their codes; error is None, Value or Num)
    property_list.saturation_table() -> SaturationTable(columns, max_rows, step_slack)
                                      (properties/saturation_table.h; columns [SaturationColumn(property,
                                      side, heading)])

    python3 scripts/property_list.py saturation-table   prints the saturation table as JSON

Each property's function is its name followed by the suffix "Of"; the
general function PropertyOf follows them. The Python key is the name.
"""
import collections
import pathlib
import re

LIST = pathlib.Path(__file__).resolve().parent.parent / "properties" / "property_list.h"
OUTCOME_LIST = LIST.parent / "outcome_list.h"
UNIT_SYSTEMS = LIST.parent.parent / "units" / "unit_systems.h"
SATURATION_TABLE = LIST.parent / "saturation_table.h"

Property = collections.namedtuple("Property", "name help description quantity")
Input = collections.namedtuple("Input", "letter help quantity")
Pair = collections.namedtuple("Pair", "first second")
InputPair = collections.namedtuple("InputPair", "first second")
Outcome = collections.namedtuple("Outcome", "name constant error text")
SaturationColumn = collections.namedtuple("SaturationColumn", "property side heading")
SaturationTable = collections.namedtuple("SaturationTable", "columns max_rows step_slack")
SATURATION_SIDES = ("liquid", "vapour", "difference", "shared")

# A bare field may be a call of one name (a source formed only when asked).
FIELD = re.compile(r'"([^"]*)"|([A-Za-z_][\w.]*(?:\([\w.]*\))?)')
# A single text: strings and earlier texts, joined as the preprocessor joins them.
TEXT = re.compile(r'^#define KORVA_(\w+)[ \t]+((?:"[^"]*"|KORVA_\w+|[ \t])+)$', re.M)
PART = re.compile(r'"([^"]*)"|KORVA_(\w+)')


def _body(text, macro, path):
    """The rows of one X-macro list, its continuation lines joined and adjacent strings made one."""
    start = text.find(f"#define {macro}(")
    if start < 0:
        raise SystemExit(f"{path}: no #define {macro}(...) found; is it the property list?")
    body = []
    for line in text[start:].splitlines()[1:]:
        body.append(line.rstrip().removesuffix("\\"))
        if not line.rstrip().endswith("\\"):
            break
    return re.sub(r'"\s+"', "", " ".join(body))


def _pair_codes_text():
    """KORVA_PAIR_CODES_TEXT as the preprocessor makes it from the pair list: "TP, TD, ..., DS, "."""
    return "".join(f"{p.first}{p.second}, " for p in pairs())


def _last_unit_code_text():
    """KORVA_LAST_UNIT_CODE_TEXT, the last unit code as the texts show it ("7")."""
    found = re.search(r'#define KORVA_LAST_UNIT_CODE_TEXT "(\d+)"', UNIT_SYSTEMS.read_text())
    if not found:
        raise SystemExit(f"{UNIT_SYSTEMS}: no #define KORVA_LAST_UNIT_CODE_TEXT \"N\"")
    return found.group(1)


def last_unit_code():
    """The last unit code, as the texts show it ("7")."""
    return _last_unit_code_text()


def _rows(path, macro, kind, count):
    """Each ROW(...) of the list as its fields; a field is a string's text or a bare word."""
    body = _body(pathlib.Path(path).read_text(), macro, path)
    for name, text in (("KORVA_PAIR_CODES_TEXT", _pair_codes_text), ("KORVA_LAST_UNIT_CODE_TEXT", _last_unit_code_text)):
        if name in body:
            body = re.sub(r'"\s*"', "", body.replace(name, f'"{text()}"'))
    rows = []
    for inside in re.findall(rf"\b{kind}\((.*?)\)\s*(?=\b{kind}\(|$)", body, re.S):
        fields = [quoted if quoted or not bare else bare for quoted, bare in FIELD.findall(inside)]
        if len(fields) != count:
            raise SystemExit(f"{path}: cannot read the row {kind}({inside.strip()[:60]}...) of {macro}: "
                             f"each row has {count} fields, each a text in quotes or a bare word; a PROPERTY's "
                             "source is a field of the engine's State or Transport (state.h, transport.eta) or "
                             "one function called with one of them (fundamentalDerivativeOf(state)), not an "
                             "expression: write the expression as such a function (see the list's comment)")
        rows.append(fields)
    if not rows:
        raise SystemExit(f"{path}: {macro} has no {kind}(...) rows")
    return rows


def properties(path=LIST):
    return [Property(*fields[:4]) for fields in _rows(path, "KORVA_PROPERTIES", "PROPERTY", 5)]


def inputs(path=LIST):
    return [Input(*fields) for fields in _rows(path, "KORVA_INPUTS", "INPUT", 3)]


def pairs(path=LIST):
    return [Pair(*fields[:2]) for fields in _rows(path, "KORVA_INPUT_PAIRS", "PAIR", 3)]


def input_pairs(path=LIST):
    by_letter = {i.letter: i for i in inputs(path)}
    found = []
    for first, second in pairs(path):
        if first not in by_letter or second not in by_letter:
            raise SystemExit(f"{path}: the pair {first}{second} names an input KORVA_INPUTS does not list")
        found.append(InputPair(by_letter[first], by_letter[second]))
    return found


def texts(path=LIST):
    """The list's single texts: the general function's name and help, the arguments' names and helps."""
    found = {"PAIR_CODES_TEXT": _pair_codes_text()}
    for name, value in TEXT.findall(pathlib.Path(path).read_text()):
        parts = []
        for quoted, macro in PART.findall(value):
            if macro and macro not in found:
                raise SystemExit(f"{path}: KORVA_{name} uses KORVA_{macro}, which is not a text defined above it")
            parts.append(found[macro] if macro else quoted)
        found[name] = "".join(parts)
    return found


def _text(path, name):
    found = texts(path)
    if name not in found:
        raise SystemExit(f"{path}: no #define KORVA_{name} \"...\"")
    return found[name]


def general_function_name(path=LIST):
    return _text(path, "GENERAL_FUNCTION_NAME")


def function_names(path=LIST):
    suffix = _text(path, "PROPERTY_FUNCTION_SUFFIX")
    return [p.name + suffix for p in properties(path)] + [general_function_name(path),
                                                          _text(path, "DERIVATIVE_FUNCTION_NAME")]


def outcomes(path=OUTCOME_LIST):
    return [Outcome(*fields) for fields in _rows(path, "KORVA_OUTCOMES", "OUTCOME", 4)]


def saturation_table(path=SATURATION_TABLE, property_path=LIST):
    """The saturation table's columns after the two saturation values, its row limit and its steps' slack."""
    names = {p.name for p in properties(property_path)}
    columns = [SaturationColumn(*fields) for fields in _rows(path, "KORVA_SATURATION_TABLE_COLUMNS", "COLUMN", 3)]
    for column in columns:
        if column.property not in names or column.side not in SATURATION_SIDES:
            raise SystemExit(f"{path}: the column {column} names a property KORVA_PROPERTIES does not list or a side "
                             f"other than {', '.join(SATURATION_SIDES)}")
    text = pathlib.Path(path).read_text()
    numbers = {}
    for name in ("MAX_ROWS", "STEP_SLACK"):
        found = re.search(rf"^#define KORVA_SATURATION_TABLE_{name}[ \t]+([0-9.eE+-]+)$", text, re.M)
        if not found:
            raise SystemExit(f"{path}: no #define KORVA_SATURATION_TABLE_{name} followed by a plain number")
        numbers[name] = found.group(1)
    return SaturationTable(columns, int(numbers["MAX_ROWS"]), float(numbers["STEP_SLACK"]))


if __name__ == "__main__":
    import json
    import sys

    if sys.argv[1:] != ["saturation-table"]:
        raise SystemExit("usage: property_list.py saturation-table   (prints the saturation table as JSON)")
    table = saturation_table()
    print(json.dumps({"columns": [c._asdict() for c in table.columns], "maxRows": table.max_rows}))
