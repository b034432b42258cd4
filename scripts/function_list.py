"""The worksheet functions as the one list in worksheet/function_list.h names
them, for the scripts that generate or check files from it.

    import function_list   (with scripts/ on sys.path)
    function_list.functions() -> [Function(name, help, result, arguments)]

Each argument is (name, help, quantity); `units` follows them in every call.
"""
import collections
import pathlib
import re

LIST = pathlib.Path(__file__).resolve().parent.parent / "worksheet" / "function_list.h"

Function = collections.namedtuple("Function", "name help description result arguments")
Argument = collections.namedtuple("Argument", "name help quantity")

ROW = re.compile(r"\b(ONE|TWO)\((.*?)\)\s*(?=\bONE\(|\bTWO\(|$)", re.S)
FIELD = re.compile(r'"([^"]*)"|([A-Za-z_]\w*)')


def functions(path=LIST):
    rows = []
    text = pathlib.Path(path).read_text()
    # A row may run over several lines, and adjacent strings are one string.
    body = text[text.index("#define KORVA_WORKSHEET_FUNCTIONS"):]
    body = body[:body.index("// clang-format on")].replace("\\\n", " ")
    body = re.sub(r'"\s+"', "", body)
    for kind, inside in ROW.findall(body):
        fields = [quoted if quoted or not bare else bare for quoted, bare in FIELD.findall(inside)]
        states = 1 if kind == "ONE" else 2
        if len(fields) != 4 + 3 * states:
            raise SystemExit(f"{path}: cannot read the row {kind}({inside.strip()[:60]}...); each row is "
                             "NAME, \"help\", \"description\", RESULT, then NAME, \"help\", QUANTITY per state")
        name, help_text, description, result = fields[:4]
        arguments = [Argument(*fields[4 + 3 * k:7 + 3 * k]) for k in range(states)]
        rows.append(Function(name, help_text, description, result, arguments))
    if not rows:
        raise SystemExit(f"{path}: no function rows found; is it the function list?")
    return rows


def names(path=LIST):
    return [f.name for f in functions(path)]
