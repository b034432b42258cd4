#!/usr/bin/env python3
"""Writes the Fortran module korva.f90 from its template and the lists: the
outcome codes, an interface for each of the worksheet functions (HofTP, ...)
and a function for each property (CpOf(pair, a, b, units, outcome)).

    write_module.py TEMPLATE OUTPUT
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import function_list  # noqa: E402
import property_list  # noqa: E402


def worksheet_functions(functions):
    blocks = []
    for f in functions:
        names = ", ".join(a.name for a in f.arguments)
        blocks.append(
            f"        ! {f.name}: {f.help}\n"
            f"        real(c_double) function {f.name}({names}, units) bind(c, name='korva_{f.name}')\n"
            f"            import :: c_double, c_int\n"
            f"            real(c_double), value :: {names}\n"
            f"            integer(c_int), value :: units\n"
            f"        end function")
    return "\n".join(blocks)


def property_function(p):
    return (f"    ! {p.name}Of: {p.help}, from a pair's code ('PH', either order) in the units of `units`.\n"
            f"    real(c_double) function {p.name}Of(pair, a, b, units, outcome) result(value)\n"
            f"        character(len=*), intent(in) :: pair\n"
            f"        real(c_double), intent(in) :: a, b\n"
            f"        integer, intent(in) :: units\n"
            f"        integer, intent(out), optional :: outcome\n"
            f"        value = korva_value('{p.name}', pair, a, b, units, outcome)\n"
            f"    end function\n")


def outcome_codes(outcomes):
    return "\n".join(f"    integer, parameter, public :: KORVA_{o.constant} = {code}"
                     for code, o in enumerate(outcomes))


def main():
    template, output = sys.argv[1:]
    functions, properties = function_list.functions(), property_list.properties()
    names = [f.name for f in functions] + [p.name + "Of" for p in properties]
    public = "\n".join(f"    public :: {', '.join(names[k:k + 8])}" for k in range(0, len(names), 8))
    text = pathlib.Path(template).read_text()
    text = (text.replace("@PUBLIC_NAMES@", public)
            .replace("@OUTCOME_CODES@", outcome_codes(property_list.outcomes()))
            .replace("@PROPERTY_COUNT@", str(len(properties)))
            .replace("@WORKSHEET_FUNCTIONS@", worksheet_functions(functions))
            .replace("@PROPERTY_FUNCTIONS@", "\n".join(property_function(p) for p in properties)))
    out = pathlib.Path(output)
    if not out.exists() or out.read_text() != text:
        out.write_text(text)


if __name__ == "__main__":
    main()
