#!/usr/bin/env python3
"""Writes the README's function reference from the function list, so that the
two cannot drift apart.

  function_reference.py            print the reference (Markdown)
  function_reference.py --write F  replace the reference in F between its markers
  function_reference.py --check F  exit 1 if F's reference is not what the list gives
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import function_list  # noqa: E402  (the one list of the worksheet functions)

BEGIN = "<!-- function reference: written by scripts/function_reference.py from worksheet/function_list.h -->"
END = "<!-- end of function reference -->"

RESULTS = {
    "Temperature": "temperature",
    "Pressure": "pressure",
    "SpecificVolumeOfMolarDensity": "specific volume",
    "Enthalpy": "specific enthalpy",
    "Entropy": "specific entropy",
    "CompressibilityFactor": "compressibility factor (no unit)",
}


def reference():
    lines = [
        "| function | arguments, then `units` | result | what it answers |",
        "|---|---|---|---|",
    ]
    for f in function_list.functions():
        call = f"`{f.name}({', '.join(a.name for a in f.arguments)}, units)`"
        arguments = "; ".join(f"`{a.name}` {a.help}" for a in f.arguments)
        lines.append(f"| {call} | {arguments} | {RESULTS[f.result]} | {f.description} |")
    return "\n".join(lines)


def with_reference(text, path):
    if BEGIN not in text or END not in text:
        sys.exit(f"function_reference: {path} has no reference markers; put these two lines where it goes:\n"
                 f"{BEGIN}\n{END}")
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    return f"{head}{BEGIN}\n{reference()}\n{END}{tail}"


def main(argv):
    if len(argv) == 1:
        print(reference())
        return 0
    if len(argv) == 3 and argv[1] in ("--write", "--check"):
        path = pathlib.Path(argv[2])
        text = path.read_text()
        wanted = with_reference(text, path)
        if argv[1] == "--write":
            path.write_text(wanted)
            return 0
        if wanted != text:
            print(f"function_reference: the reference in {path} differs from worksheet/function_list.h; "
                  f"run python3 scripts/function_reference.py --write {path}", file=sys.stderr)
            return 1
        print(f"function_reference: {path} lists the {len(function_list.functions())} functions as the list does")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
