"""The property functions as the one list in worksheet/property_list.h names
them, for the scripts that generate or check files from it.

    import property_list   (with scripts/ on sys.path)
    property_list.properties() -> [Property(name, help, description, quantity)]
    property_list.inputs()     -> [Input(letter, help, quantity)]
    property_list.pairs()      -> [Pair(first, second)]   (letters, in the engine's order)
    property_list.function_names() -> ["TOf", ..., "SigmaOf", "PropertyOf"]

Each property's function is its name followed by the suffix "Of"; the
general function PropertyOf follows them.
"""
import collections
import pathlib
import re

LIST = pathlib.Path(__file__).resolve().parent.parent / "worksheet" / "property_list.h"

Property = collections.namedtuple("Property", "name help description quantity")
Input = collections.namedtuple("Input", "letter help quantity")
Pair = collections.namedtuple("Pair", "first second")

FIELD = re.compile(r'"([^"]*)"|([A-Za-z_][\w.]*)')


def _body(text, macro):
    """The rows of one X-macro list, continuations joined and adjacent strings made one."""
    start = text.find(f"#define {macro}(")
    if start < 0:
        raise SystemExit(f"{LIST}: no #define {macro}; is it the property list?")
    body = text[start:].replace("\\\n", " ")
    body = body[:body.index("\n")]
    body = body[body.index(")") + 1:]
    return re.sub(r'"\s+"', "", body)


def _rows(path, macro, row, fields):
    text = pathlib.Path(path).read_text()
    body = _body(text, macro)
    pattern = re.compile(rf"\b{row}\((.*?)\)\s*(?=\b{row}\(|$)", re.S)
    rows = []
    for inside in pattern.findall(body):
        values = [quoted if quoted or not bare else bare for quoted, bare in FIELD.findall(inside)]
        if len(values) != fields:
            raise SystemExit(f"{path}: cannot read the row {row}({inside.strip()[:60]}...); "
                             f"expected {fields} fields")
        rows.append(values)
    if not rows:
        raise SystemExit(f"{path}: no {row} rows in {macro}")
    return rows


def _define(path, name):
    text = pathlib.Path(path).read_text()
    m = re.search(rf'#define {name} "([^"]*)"', text)
    if not m:
        raise SystemExit(f"{path}: no #define {name} \"...\"")
    return m.group(1)


def properties(path=LIST):
    return [Property(*row[:4]) for row in _rows(path, "KORVA_PROPERTIES", "PROPERTY", 5)]


def inputs(path=LIST):
    return [Input(*row) for row in _rows(path, "KORVA_INPUTS", "INPUT", 3)]


def pairs(path=LIST):
    return [Pair(*row[:2]) for row in _rows(path, "KORVA_INPUT_PAIRS", "PAIR", 3)]


def general_function_name(path=LIST):
    return _define(path, "KORVA_GENERAL_FUNCTION_NAME")


def function_names(path=LIST):
    suffix = _define(path, "KORVA_PROPERTY_FUNCTION_SUFFIX")
    return [p.name + suffix for p in properties(path)] + [general_function_name(path)]
