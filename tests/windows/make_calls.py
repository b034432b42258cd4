#!/usr/bin/env python3
"""Writes tests/windows/calls.txt: the calls that the native add-in and both
Windows add-ins evaluate, whose results must agree (compare_results.py).

Every function of the function list gets the states of its argument shape,
each written in all eight unit systems (converted as the add-in converts, so
every conversion in and out is exercised), then its first state with codes
outside 0-7. The states are chosen to reach each branch: they are inputs,
not expected values. Run from anywhere: python3 tests/windows/make_calls.py
"""
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here.parents[1] / "scripts"))
import function_list  # noqa: E402  (the one list of the worksheet functions)

# States in K, kPa, m3/kg, kJ/kg and kJ/(kg K), by argument shape, with what
# each group covers.
STATES = {
    ("Temperature",): (
        "below the triple point (clamped), at it, along the curve, at and above the critical point",
        [(150,), (165,), (230,), (273.15,), (350,), (441.81,), (460,)]),
    ("Pressure",): (
        "below the triple-point pressure, at it, along the curve, at and above the critical pressure",
        [(0.0001,), (0.000231453352054,), (0.01,), (12.46,), (500,), (1869,), (2500,)]),
    ("Temperature", "Volume"): (
        "compressed liquid, vapour, dense and dilute supercritical gas, cold liquid",
        [(300, 0.00063), (300, 0.2), (500, 0.003), (600, 5), (200, 0.00054)]),
    ("Temperature", "Pressure"): (
        "liquid; vapour by Newton; vapour after a negative iterate; vapour by bisection;"
        " supercritical; zero and negative pressure below and above Tc; high-pressure and"
        " near-critical liquid; below the triple point; liquid beyond its bracket (bisection);"
        " p equal to the vapour pressure at 400 K; T equal to Tc",
        [(300, 1000), (300, 20), (400, 82.5), (440, 180.6), (500, 3000), (300, 0), (500, 0),
         (300, -5), (300, 15000), (435, 5000), (441, 1860), (150, 10), (170, 100000000),
         (400, 825.0119148284805), (441.81, 1000)]),
    ("Pressure", "Enthalpy"): (
        "above the 50 MPa limit; negative h; below Ptp/10; h above the 1500 kJ/kg window;"
        " liquid side; two-phase; vapour side; at and above Pc; between Ptp/10 and Ptp; below"
        " the liquid at 165 K; between 10 Pc and 50 MPa; at 50 MPa",
        [(60000, 100), (100, -1), (1e-05, 100), (100, 1501), (1000, 150), (12.46, 240),
         (0.04, 249), (1869, 150), (5000, 200), (0.0001, 50), (1000, 10), (100, 260),
         (20000, 260), (50000, 300), (100, 0)]),
    ("Pressure", "Entropy"): (
        "above the 50 MPa limit; negative s; below Ptp/10; s above the 5 kJ/(kg K) window;"
        " liquid side; two-phase; vapour side; at and above Pc; between Ptp/10 and Ptp; below"
        " the liquid at 165 K; dilute vapour; between 10 Pc and 50 MPa; at 50 MPa",
        [(60000, 1), (100, -0.1), (1e-05, 1), (100, 6), (1000, 0.9), (12.46, 1.2),
         (12.46, 1.5), (1869, 1.2), (3000, 1.3), (0.0001, 0.3), (1000, 0.05), (0.04, 1.6),
         (20000, 1), (50000, 1.2), (100, 0), (100, 5)]),
}

# Codes outside the table: each must answer what code 7 answers.
OTHER_CODES = (8, -1, 100, -2147483648, 2147483647)


def in_units(quantity, x, code):
    """Internal units to unit system `code`, in the add-in's order of operations."""
    if quantity == "Temperature":
        return x * 1.8 - 459.67 if code in (0, 2) else x - 273.15 if code in (1, 4, 5, 6) else x
    if quantity == "Pressure":
        return {0: lambda p: p / 6.894757294604437, 2: lambda p: p / 6.894757294604437 - 14.696,
                1: lambda p: p / 100.0, 5: lambda p: p / 100.0, 3: lambda p: p / 1000.0,
                6: lambda p: p / 98.0665}.get(code, lambda p: p)(x)
    if quantity == "Volume":
        return x * 16.01846353 if code in (0, 2) else x
    if quantity == "Enthalpy":
        return x / 2.326 if code in (0, 2) else x / 4.1868 if code in (5, 6) else x
    if quantity == "Entropy":
        return x / 4.1868 if code in (0, 2, 5, 6) else x
    raise SystemExit(f"make_calls: no conversion for the quantity {quantity}; add it to in_units")


def number(x):
    """The shortest text that reads back as the same double."""
    text = repr(float(x))
    return text[:-2] if text.endswith(".0") else text


def call(function, state, code):
    values = [number(in_units(a.quantity, x, code)) for a, x in zip(function.arguments, state)]
    return f"{function.name}({', '.join(values)}, {code})"


def main():
    lines = [
        "# Calls evaluated by the native add-in and by both Windows add-ins; the results must agree.",
        "# Written by tests/windows/make_calls.py from the function list; run it again to regenerate.",
        "# Each group covers one kind of input in all eight unit systems; the states are written in",
        "# the unit system of the call, so every conversion in and out is exercised.",
    ]
    for function in function_list.functions():
        shape = tuple(a.quantity for a in function.arguments)
        if shape not in STATES:
            raise SystemExit(f"make_calls: {function.name} takes {shape}; give that shape states in STATES")
        covers, states = STATES[shape]
        lines += ["", f"# {function.name}: {covers}; then codes outside 0-7"]
        for state in states:
            lines += [call(function, state, code) for code in range(8)]
        lines += [call(function, states[0], code) for code in OTHER_CODES]
    path = here / "calls.txt"
    path.write_text("\n".join(lines) + "\n")
    print(f"make_calls: {sum(1 for l in lines if l and not l.startswith('#'))} calls in {path}")


if __name__ == "__main__":
    main()
