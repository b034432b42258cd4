#!/usr/bin/env python3
"""Writes korva.h from its template and the two lists, so that the C
interface names every property, input pair and worksheet function the
lists hold, and follows them when they grow.

    write_header.py TEMPLATE OUTPUT VERSION

VERSION is major.minor.patch. @KORVA_OUTCOME_CODES@, @KORVA_PROPERTY_CODES@,
@KORVA_PAIR_CODES@, @KORVA_WORKSHEET_FUNCTIONS@ and @KORVA_WORKSHEET_FUNCTION_ROWS@ in the template
become the lists' rows; @KORVA_LAST_UNIT_CODE@ the last unit code (units/unit_systems.h);
@KORVA_SATURATION_TABLE_MAX_ROWS@ and @KORVA_SATURATION_TABLE_STEP_SLACK@ the saturation table's
row limit and its steps' slack (properties/saturation_table.h).
"""
import pathlib
import sys
import textwrap

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "scripts"))
import function_list  # noqa: E402
import property_list  # noqa: E402


def enumerators(prefix, rows):
    lines = [f"    {prefix}_{name} = {code}, /* {comment} */" for code, (name, comment) in enumerate(rows)]
    lines.append(f"    {prefix}_COUNT = {len(rows)}")
    return "\n".join(lines)


def outcome_codes():
    lines = []
    for code, outcome in enumerate(property_list.outcomes()):
        comment = textwrap.wrap(outcome.text, 88)
        lines.append(f"    /* " + "\n     * ".join(comment) + " */\n"
                     f"    KORVA_{outcome.constant} = {code},")
    lines.append(f"    KORVA_OUTCOME_COUNT = {len(lines)}")
    return "\n".join(lines)


def worksheet_functions():
    blocks = []
    for f in function_list.functions():
        comment = textwrap.wrap(f"{f.name}: {f.help}. {f.description}", 96)
        arguments = ", ".join(f"double {a.name}" for a in f.arguments)
        blocks.append("/* " + "\n * ".join(comment) + " */\n"
                      f"KORVA_API double korva_{f.name}({arguments}, int units);")
    return "\n".join(blocks)


def worksheet_function_list():
    # An X-macro list for a C or C++ binding that makes one entry per
    # function at compile time: ONE(name) or TWO(name) by the states taken.
    rows = [f"{'ONE' if len(f.arguments) == 1 else 'TWO'}({f.name})" for f in function_list.functions()]
    return " \\\n    ".join(rows)


def main():
    template, output, version = sys.argv[1:]
    major, minor, patch = version.split(".")
    properties = [(p.name, p.help) for p in property_list.properties()]
    pairs = [(i.letter + j.letter, f"{i.help}, {j.help}") for i, j in property_list.input_pairs()]
    for name, comment in properties + pairs + [(o.name, o.text) for o in property_list.outcomes()]:
        if "*/" in comment:
            raise SystemExit(f"{name}'s help holds */, which would end its comment in korva.h")
    table = property_list.saturation_table()
    text = pathlib.Path(template).read_text()
    for key, value in {
        "KORVA_C_VERSION": version,
        "KORVA_C_VERSION_MAJOR": major,
        "KORVA_C_VERSION_MINOR": minor,
        "KORVA_C_VERSION_PATCH": patch,
        "KORVA_OUTCOME_CODES": outcome_codes(),
        "KORVA_PROPERTY_CODES": enumerators("KORVA_PROPERTY", properties),
        "KORVA_PAIR_CODES": enumerators("KORVA_PAIR", pairs),
        "KORVA_WORKSHEET_FUNCTIONS": worksheet_functions(),
        "KORVA_WORKSHEET_FUNCTION_ROWS": worksheet_function_list(),
        "KORVA_LAST_UNIT_CODE": property_list.last_unit_code(),
        "KORVA_SATURATION_TABLE_MAX_ROWS": str(table.max_rows),
        "KORVA_SATURATION_TABLE_STEP_SLACK": f"{table.step_slack:g}",
    }.items():
        text = text.replace(f"@{key}@", value)
    if "@KORVA_" in text:
        raise SystemExit(f"{template}: a placeholder is left after filling: {text[text.index('@KORVA_'):][:40]}")
    out = pathlib.Path(output)
    out.parent.mkdir(parents=True, exist_ok=True)
    if not out.exists() or out.read_text() != text:
        out.write_text(text)


if __name__ == "__main__":
    main()
