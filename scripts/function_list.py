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

Function = collections.namedtuple("Function", "name help result arguments")
Argument = collections.namedtuple("Argument", "name help quantity")

ROW = re.compile(r"^\s*(ONE|TWO)\((.*)\)\s*\\?\s*$")
FIELD = re.compile(r'"([^"]*)"|([A-Za-z_]\w*)')


def functions(path=LIST):
    rows = []
    for line in pathlib.Path(path).read_text().splitlines():
        match = ROW.match(line)
        if not match:
            continue
        fields = [quoted if quoted or bare == "" else bare
                  for quoted, bare in FIELD.findall(match.group(2))]
        states = 1 if match.group(1) == "ONE" else 2
        if len(fields) != 3 + 3 * states:
            raise SystemExit(f"{path}: cannot read the row {line.strip()!r}; "
                             "each row is NAME, \"help\", RESULT, then NAME, \"help\", QUANTITY per state")
        name, help_text, result = fields[:3]
        arguments = [Argument(*fields[3 + 3 * k:6 + 3 * k]) for k in range(states)]
        rows.append(Function(name, help_text, result, arguments))
    if not rows:
        raise SystemExit(f"{path}: no function rows found; is it the function list?")
    return rows


def names(path=LIST):
    return [f.name for f in functions(path)]
