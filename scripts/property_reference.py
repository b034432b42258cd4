#!/usr/bin/env python3
"""Writes the README's property-function reference and its unit table from the
code, so that neither can drift from it: the properties, inputs, input pairs
and argument texts from properties/property_list.h, every unit symbol from
korva::unitSymbolOf (units/unit_systems.h) and the outcomes' error values
from korva::errorValueOf (companion/outcome_errors.h), both compiled and
asked (unit_symbols.py, outcome_errors.py).

  property_reference.py [--cxx C]            print both sections (Markdown)
  property_reference.py --write F [--cxx C]  replace both sections in F between their markers
  property_reference.py --check F [--cxx C]  exit 1 if either section in F is not what the code gives
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import outcome_errors  # noqa: E402  (the error values the hosts show)
import property_list  # noqa: E402  (the one list of the property functions)
import unit_symbols  # noqa: E402  (the symbols the hosts show)

SECTIONS = {
    "property reference": "<!-- property reference: written by scripts/property_reference.py from "
                          "properties/property_list.h -->",
    "unit table": "<!-- unit table: written by scripts/property_reference.py from units/unit_systems.h -->",
}
END = "<!-- end of {} -->"

# The general function's arguments, as the list names them.
GENERAL_ARGUMENTS = ["OUTPUT", "FIRST_INPUT", "FIRST_VALUE", "SECOND_INPUT", "SECOND_VALUE"]

# What each outcome of the property functions gives in Python, and when. The
# outcomes and their spreadsheet errors are the code's; a new outcome stops
# the script here until it has its row.
OUTCOMES = {
    "ok": ("the number", "the state lies in the equation's published range"),
    "extrapolated": ("the number",
                     "the state lies beyond the published range but inside the engine's: 500–1000 K, or denser "
                     "than 6.24 mol/dm³ (cold liquid at high pressure); the equation's number, of unknown "
                     "uncertainty"),
    "notFinite": ("NaN", "an input is NaN or infinite"),
    "outsideRange": ("NaN",
                     "an input or the state lies outside the range: below 165 K or above 1000 K, below "
                     "10⁻²⁰ kPa or above 50 MPa, a vapour fraction outside 0–1, saturation at or above the "
                     "critical point"),
    "noSolution": ("NaN", "no state of the fluid has these two inputs (also an entropy below every state's "
                          "of the range)"),
    "notDefined": ("NaN",
                   "the state has no such property: a two-phase mixture has no cp, cv, w, Z, JT, κ, β nor "
                   "transport properties; a single phase off the saturation line no X and no σ"),
    "unknownProperty": ("`ValueError`", "the output name is not a property of the table above"),
    "unknownInputPair": ("`ValueError`",
                         "the code, or the two input names, is not an input pair of the table above"),
    "nullPointer": ("—", "only in the C interface: a pointer the call reads or writes through is NULL"),
    "badArgument": ("—", "only in the C interface: a count or thread count no call can serve"),
    "unknownUnitSystem": ("NaN",
                          f"the unit code is not one of the unit systems' codes 0–{property_list.last_unit_code()} "
                          "(the worksheet functions read such a code as 7, as they always have)"),
}


def outcomes(cxx):
    """Each outcome's spreadsheet error ("" for a number), in the code's order."""
    errors = outcome_errors.errors(cxx)
    if set(errors) != set(OUTCOMES):
        sys.exit(f"property_reference: the code has the outcomes {list(errors)}, this script describes "
                 f"{list(OUTCOMES)}; give each new outcome its row in OUTCOMES (Python answer, when)")
    return errors


def _codes(codes):
    return ", ".join(str(c) for c in codes)


def families(symbols):
    """The unit codes grouped by their energy unit (Btu, kJ, kcal), in order of first code."""
    groups = {}
    for code, symbol in enumerate(symbols.by_quantity["Enthalpy"]):
        groups.setdefault(symbol, []).append(code)
    return list(groups.values())


def _unit_in(symbols, quantity, codes):
    """A quantity's unit across some codes: one symbol, or each with its codes."""
    by_symbol = {}
    for code in codes:
        by_symbol.setdefault(symbols.by_quantity[quantity][code], []).append(code)
    if list(by_symbol) == [""]:
        return "—"
    if len(by_symbol) == 1:
        return next(iter(by_symbol))
    return "; ".join(f"{symbol} ({_codes(c)})" for symbol, c in by_symbol.items())


def property_reference(symbols, errors):
    texts = property_list.texts()
    suffix = texts["PROPERTY_FUNCTION_SUFFIX"]
    arguments = f"{texts['PAIR_ARGUMENT_NAME']}, {texts['FIRST_ARGUMENT_NAME']}, {texts['SECOND_ARGUMENT_NAME']}, units"
    groups = families(symbols)
    energy = [symbols.by_quantity["Enthalpy"][g[0]].split("/")[0] for g in groups]
    lines = [
        f"Each property function is `name{suffix}({arguments})`, its Python key the name. "
        f"`{texts['PAIR_ARGUMENT_NAME']}`: {texts['PAIR_ARGUMENT_HELP']}, any case; "
        f"`{texts['FIRST_ARGUMENT_NAME']}`: {texts['FIRST_ARGUMENT_HELP']}; "
        f"`{texts['SECOND_ARGUMENT_NAME']}`: {texts['SECOND_ARGUMENT_HELP']}.",
        "",
        "| function | key | what it answers | "
        + " | ".join(f"unit, codes {_codes(g)} ({e})" for g, e in zip(groups, energy)) + " |",
        "|---|---|---|" + "---|" * len(groups),
    ]
    for p in property_list.properties():
        if p.quantity not in symbols.by_quantity:
            sys.exit(f"property_reference: {p.name}'s quantity {p.quantity} is not a korva::Quantity")
        units = " | ".join(_unit_in(symbols, p.quantity, g) for g in groups)
        lines.append(f"| `{p.name}{suffix}` | `{p.name}` | {p.description} | {units} |")
    lines += [
        "",
        "The input pairs, each also in the swapped order, which takes the same two values the other way round:",
        "",
        "| code | `a` | `b` | swapped |",
        "|---|---|---|---|",
    ]
    for pair in property_list.input_pairs():
        first, second = pair.first, pair.second
        lines.append(f"| `{first.letter}{second.letter}` | `{first.letter}` {first.help} | "
                     f"`{second.letter}` {second.help} | `{second.letter}{first.letter}` |")
    general = texts["GENERAL_FUNCTION_NAME"]
    names = [texts[f"{a}_ARGUMENT_NAME"] for a in GENERAL_ARGUMENTS]
    helps = "; ".join(f"`{texts[f'{a}_ARGUMENT_NAME']}`: {texts[f'{a}_ARGUMENT_HELP']}" for a in GENERAL_ARGUMENTS)
    example_pair = property_list.input_pairs()[3]
    lines += [
        "",
        f"`{general}({', '.join(names)}, units)`: {texts['GENERAL_FUNCTION_HELP']}. {helps}. "
        f"`{general}(\"Cp\", \"{example_pair.first.letter}\", 10, \"{example_pair.second.letter}\", 250, 1)` "
        f"is `CpOf(\"{example_pair.first.letter}{example_pair.second.letter}\", 10, 250, 1)`.",
        "",
        f"`{texts['REASON_FUNCTION_NAME']}({', '.join(names)}, units)`, in the spreadsheets: "
        f"{texts['REASON_FUNCTION_HELP']}. Its text is the sentence `korva.why` and `korva_reason` give.",
        "",
        "| outcome | Excel, Calc | Python | when |",
        "|---|---|---|---|",
    ]
    for name, error in errors.items():
        python, when = OUTCOMES[name]
        lines.append(f"| `{name}` | {f'`{error}`' if error else 'the number'} | {python} | {when} |")
    return "\n".join(lines)


def unit_table(symbols):
    """One row per quantity, one column per unit code; the dimensionless ones share a row."""
    by_quantity = {}
    for p in property_list.properties():
        by_quantity.setdefault(p.quantity, []).append(p)
    codes = range(symbols.codes)
    head = [f"{c} and any other" if c == symbols.fallback else str(c) for c in codes]
    lines = ["| quantity | " + " | ".join(head) + " |", "|---|" + "---|" * symbols.codes]
    unitless = []
    for quantity, row in symbols.by_quantity.items():
        named = by_quantity.get(quantity, [])
        what = ", ".join(f"{p.help} `{p.name}`" for p in named) or quantity
        if not any(row):
            unitless.append(what)
            continue
        lines.append(f"| {what} | " + " | ".join(row[c] for c in codes) + " |")
    if unitless:
        lines.append(f"| no unit: {', '.join(unitless)} | " + " | ".join("—" for _ in codes) + " |")
    return "\n".join(lines)


def sections(cxx):
    symbols = unit_symbols.symbols(cxx)
    return {"property reference": property_reference(symbols, outcomes(cxx)), "unit table": unit_table(symbols)}


def with_sections(text, path, written):
    for name, begin in SECTIONS.items():
        end = END.format(name)
        if begin not in text or end not in text:
            sys.exit(f"property_reference: {path} has no {name} markers; put these two lines where it goes:\n"
                     f"{begin}\n{end}")
        head, rest = text.split(begin, 1)
        _, tail = rest.split(end, 1)
        text = f"{head}{begin}\n{written[name]}\n{end}{tail}"
    return text


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    action = parser.add_mutually_exclusive_group()
    action.add_argument("--write", metavar="FILE", type=pathlib.Path, help="replace the sections in FILE")
    action.add_argument("--check", metavar="FILE", type=pathlib.Path, help="exit 1 if FILE's sections differ")
    parser.add_argument("--cxx", help="the C++20 compiler that lists the unit symbols and error values "
                                      "(default $CXX or c++)")
    args = parser.parse_args(argv)

    written = sections(args.cxx)
    if not (args.write or args.check):
        for name, begin in SECTIONS.items():
            print(f"{begin}\n{written[name]}\n{END.format(name)}\n")
        return 0
    path = args.write or args.check
    text = path.read_text()
    wanted = with_sections(text, path, written)
    if args.write:
        path.write_text(wanted)
        print(f"property_reference: wrote the property reference and the unit table into {path}")
        return 0
    if wanted != text:
        print(f"property_reference: the property reference or the unit table in {path} differs from "
              f"properties/property_list.h and units/unit_systems.h; run "
              f"python3 scripts/property_reference.py --write {path}", file=sys.stderr)
        return 1
    print(f"property_reference: {path} lists the {len(property_list.properties())} properties, "
          f"{len(property_list.input_pairs())} input pairs and every unit as the code does")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
