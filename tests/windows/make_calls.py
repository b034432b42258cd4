#!/usr/bin/env python3
"""Writes tests/windows/calls.txt, tests/windows/companion_calls.txt and
tests/windows/companion_text_calls.txt: the
calls that the native add-ins and the Windows add-ins evaluate, whose results
must agree (compare_results.py).

calls.txt, for KORVA64/KORVA32: every function of the function list gets the
states of its argument shape, each written in all eight unit systems
(converted as the add-in converts, so every conversion in and out is
exercised), then its first state with codes outside 0-7.

companion_calls.txt, for KORVAX64/KORVAX32: every property of the property
list from every input pair at each of the pair's states, each call written in
two unit systems and once more with the pair's code reversed, in turn through
all eight; PropertyOf for every property and pair; then calls that answer
error values.

companion_text_calls.txt, for the companion's functions that answer texts
and arrays: ReasonOf beside every PropertyOf call of companion_calls.txt,
StateOf at every pair's states (down and across, in turn through the unit
systems), SaturationTable along T and P, then the calls that answer one
error value. korva-host gives an array's cells a CSV line each.

The states are chosen to reach each branch: they are inputs, not expected
values. Run from anywhere: python3 tests/windows/make_calls.py
"""
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here.parents[1] / "scripts"))
import function_list  # noqa: E402  (the one list of the worksheet functions)
import property_list  # noqa: E402  (the one list of the property functions)

# States in K, kPa, m3/kg, kJ/kg and kJ/(kg K), by argument shape, with what
# each group covers.
STATES = {
    ("Temperature",): (
        "below the triple point (clamped), at it, along the curve, at and above the critical point",
        [(150,), (165,), (230,), (273.15,), (350,), (441.81,), (460,)]),
    ("Pressure",): (
        "below the triple-point pressure, at it, along the curve, at and above the critical pressure",
        [(0.0001,), (0.000231453352054,), (0.01,), (12.46,), (500,), (1869,), (2500,)]),
    ("Temperature", "SpecificVolumeOfMolarDensity"): (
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
    if quantity == "SpecificVolumeOfMolarDensity":
        return x * 16.01846353 if code in (0, 2) else x
    if quantity == "Enthalpy":
        return x / 2.326 if code in (0, 2) else x / 4.1868 if code in (5, 6) else x
    if quantity == "Entropy":
        return x / 4.1868 if code in (0, 2, 5, 6) else x
    if quantity == "Density":
        return x / 16.01846353 if code in (0, 2) else x
    if quantity == "Fraction":
        return x
    raise SystemExit(f"make_calls: no conversion for the quantity {quantity}; add it to in_units")


def number(x):
    """The shortest text that reads back as the same double."""
    text = repr(float(x))
    return text[:-2] if text.endswith(".0") else text


def call(function, state, code):
    values = [number(in_units(a.quantity, x, code)) for a, x in zip(function.arguments, state)]
    return f"{function.name}({', '.join(values)}, {code})"


# States of each input pair, in K, kPa, kg/m3, m3/kg, kJ/kg, kJ/(kg K) and
# the vapour mass fraction (code 7), with what they cover.
PAIR_STATES = {
    "TP": ("liquid, vapour, supercritical, beyond the published range",
           [(300, 1000), (350, 100), (500, 5000), (800, 1000)]),
    "TD": ("liquid, vapour, two-phase, supercritical",
           [(300, 1600), (350, 3), (300, 100), (500, 300)]),
    "TV": ("liquid, vapour, two-phase, supercritical",
           [(300, 0.000625), (350, 0.3), (300, 0.01), (500, 0.003)]),
    "PH": ("liquid, two-phase, vapour, supercritical",
           [(1000, 229.7), (500, 300), (100, 400), (5000, 500)]),
    "PS": ("liquid, two-phase, vapour, supercritical",
           [(1000, 1.1), (500, 1.3), (100, 1.7), (5000, 1.8)]),
    "TX": ("saturated liquid, mixture, saturated vapour, mixture near Tc",
           [(300, 0.0), (300, 0.4), (400, 1.0), (440, 0.5)]),
    "PX": ("mixture, saturated liquid, saturated vapour near Pc, mixture at low pressure",
           [(500, 0.4), (100, 0.0), (1800, 1.0), (12.46, 0.7)]),
    "HS": ("liquid, two-phase, vapour, supercritical",
           [(229.7, 1.1), (300, 1.3), (400, 1.7), (500, 1.8)]),
    "TH": ("vapour, two-phase, the mixture where a compressed liquid shares (T, h), supercritical",
           [(350, 365), (300, 300), (300, 232.4), (500, 500)]),
    "TS": ("liquid, two-phase, vapour, supercritical",
           [(300, 1.1), (300, 1.3), (350, 1.7), (500, 1.8)]),
    "PD": ("liquid, two-phase, vapour, beyond the published range",
           [(1000, 1600), (500, 100), (100, 10), (5000, 300)]),
    "DU": ("liquid, two-phase, vapour, supercritical",
           [(1600, 229.1), (100, 280), (3, 380), (300, 450)]),
    "DH": ("liquid, two-phase, vapour, beyond the published range",
           [(1600, 229.7), (100, 300), (3, 400), (300, 500)]),
    "DS": ("liquid, two-phase, vapour, beyond the published range",
           [(1600, 1.1), (100, 1.3), (3, 1.7), (300, 1.8)]),
}

# Calls whose answer is an error value, by what makes it one.
COMPANION_ERRORS = [
    ("an unknown pair code", 'CpOf("ZZ", 10, 250, 1)'),
    ("an empty code", 'CpOf("", 10, 250, 1)'),
    ("a space inside the code", 'CpOf("P H", 10, 250, 1)'),
    ("one input twice", 'HOf("TT", 300, 300, 7)'),
    ("bytes outside ASCII", 'CpOf("P\u00df", 10, 250, 1)'),
    ("above 1000 K", 'TOf("TP", 2000, 1000, 7)'),
    ("above 50 MPa", 'HOf("PT", 60, 300, 3)'),
    ("negative density", 'POf("TD", 300, -1, 7)'),
    ("cp of a mixture", 'CpOf("TX", 300, 0.4, 7)'),
    ("quality of a liquid", 'XOf("TP", 300, 1000, 7)'),
    ("surface tension above Tc", 'SigmaOf("TP", 500, 5000, 7)'),
    ("an unknown property", 'PropertyOf("Foo", "P", 10, "H", 250, 1)'),
    ("a pair code as an input name", 'PropertyOf("Cp", "PH", 10, "H", 250, 1)'),
    ("an unknown input name", 'PropertyOf("Cp", "Q", 10, "H", 250, 1)'),
    ("an unknown derivative letter", 'DerivativeOf("PH", 10, 250, "DQH", 1)'),
    ("a derivative holding what it varies", 'DerivativeOf("PH", 10, 250, "DPP", 1)'),
    ("cp as a derivative of a mixture", 'DerivativeOf("TX", 300, 0.4, "HTP", 7)'),
    ("x as a derivative of a liquid", 'DerivativeOf("TP", 300, 1000, "XHP", 7)'),
    ("D at constant V in two phases", 'DerivativeOf("TX", 201, 0.5, "TDV", 7)'),
    ("V at constant D in two phases from (p, h)", 'DerivativeOf("PH", 5, 320, "TVD", 1)'),
    ("x by V at constant D on the line", 'DerivativeOf("TX", 300, 1, "XVD", 7)'),
    ("a mixture at the critical point", 'DerivativeOf("TD", 441.81001489490217, 606.8024811847506, "DPH", 7)'),
    ("cp one ulp above the critical point", 'DerivativeOf("TD", 441.81001489490222, 606.8024811847506, "HTP", 7)'),
]

# Derivatives asked at every pair's states, taken in turn: a finite-volume
# model's (p, h) derivatives of the density, the heat capacities, the
# Joule-Thomson and isentropic slopes, the Maxwell relations' kin, and along
# the saturation line with x.
DERIVATIVE_CODES = ["DPH", "DHP", "HTP", "TPS", "TPH", "PDS", "SPT", "UVT", "GTP", "VTS", "XHP", "DPX"]


def companion_lines():
    properties = property_list.properties()
    quantities = {i.letter: i.quantity for i in property_list.inputs()}
    suffix = property_list.texts()["PROPERTY_FUNCTION_SUFFIX"]
    suffix_names = [p.name + suffix for p in properties]
    general = property_list.general_function_name()
    derivative = property_list.texts()["DERIVATIVE_FUNCTION_NAME"]
    lines = [
        "# Calls evaluated by the native companion add-in and by both Windows ones; the results must agree.",
        "# Written by tests/windows/make_calls.py from the property list; run it again to regenerate.",
        "# Each property from each pair at each of the pair's states, written in two unit systems and once",
        "# more with the code reversed, the systems taken in turn; PropertyOf; DerivativeOf; then error values.",
    ]

    def values(pair, state, code):
        return [number(in_units(quantities[letter], x, code)) for letter, x in zip(pair, state)]

    turn = 0
    for first, second in property_list.pairs():
        pair = first + second
        if pair not in PAIR_STATES:
            raise SystemExit(f"make_calls: the pair {pair} has no states; give it states in PAIR_STATES")
        covers, states = PAIR_STATES[pair]
        lines += ["", f"# {pair}: {covers}"]
        for state in states:
            for name in suffix_names:
                for code in (turn % 8, (turn + 3) % 8):
                    a, b = values(pair, state, code)
                    lines.append(f'{name}("{pair}", {a}, {b}, {code})')
                code = (turn + 5) % 8
                a, b = values(pair, state, code)
                lines.append(f'{name}("{pair[::-1].lower()}", {b}, {a}, {code})')
                turn += 1
    lines += ["", f"# {general}: every property from every pair, at the pair's states in turn"]
    for k, (first, second) in enumerate(property_list.pairs()):
        pair = first + second
        states = PAIR_STATES[pair][1]
        for j, prop in enumerate(properties):
            code = (k + j) % 8
            a, b = values(pair, states[j % len(states)], code)
            lines.append(f'{general}("{prop.name}", "{first}", {a}, "{second}", {b}, {code})')
    lines += ["", f"# {derivative}: derivatives in turn at every pair's states, in the unit systems in turn"]
    turn = 0
    for first, second in property_list.pairs():
        pair = first + second
        for state in PAIR_STATES[pair][1]:
            for _ in range(3):
                code = turn % 8
                a, b = values(pair, state, code)
                letters = DERIVATIVE_CODES[turn % len(DERIVATIVE_CODES)]
                lines.append(f'{derivative}("{pair}", {a}, {b}, "{letters}", {code})')
                turn += 1
    lines += ["", "# Error values; then codes outside 0-7, which act as 7"]
    lines += [f"{call}  # {why}" for why, call in COMPANION_ERRORS]
    a, b = values("PH", PAIR_STATES["PH"][1][0], 7)
    lines += [f'CpOf("PH", {a}, {b}, {code})' for code in OTHER_CODES]
    return lines


# SaturationTable's steps in K or kPa: (along, from, to, step, what it covers).
SATURATION_TABLES = [
    ("T", 165, 445, 35, "the triple point to past the critical point"),
    ("P", 1869, 0.01, -400, "down from the critical pressure"),
    ("T", 300, 300, 1, "one row"),
]
TEXT_ERRORS = [
    ("an unknown pair", 'StateOf("ZZ", 1, 2, 1, 0)'),
    ("no state above 1000 K", 'StateOf("TP", 2000, 1000, 7, 0)'),
    ("neither T nor P", 'SaturationTable("Q", 0, 1, 1, 1)'),
    ("a step away from the end", 'SaturationTable("T", 0, 100, -1, 1)'),
    ("more than 1000 rows", 'SaturationTable("T", 0, 100, 0.01, 1)'),
]


def companion_text_lines(companion):
    general = property_list.general_function_name()
    reason = property_list.texts()["REASON_FUNCTION_NAME"]
    quantities = {i.letter: i.quantity for i in property_list.inputs()}
    lines = [
        "# Calls of the companion's texts and arrays, evaluated by the native companion and both Windows ones;",
        "# the results must agree. Written by tests/windows/make_calls.py; run it again to regenerate.",
        "",
        f"# {reason} beside every {general} call of companion_calls.txt",
    ]
    lines += [reason + line[len(general):] for line in companion if line.startswith(general + "(")]
    lines += ["", "# StateOf at every pair's states, down and across, the systems taken in turn"]
    turn = 0
    for first, second in property_list.pairs():
        pair = first + second
        for state in PAIR_STATES[pair][1]:
            code = turn % 8
            a, b = (number(in_units(quantities[letter], x, code)) for letter, x in zip(pair, state))
            lines.append(f'StateOf("{pair}", {a}, {b}, {code}, {turn % 2})')
            turn += 1
    lines += ["", "# SaturationTable along T and P"]
    for along, start, end, step, what in SATURATION_TABLES:
        quantity = "Temperature" if along == "T" else "Pressure"
        for code in (1, 0, 7):
            values = [number(in_units(quantity, x, code)) for x in (start, end)]
            # A step in the system's unit: the span's fraction, kept exact for K and kPa.
            span = (in_units(quantity, end, code) - in_units(quantity, start, code)) / ((end - start) / step) \
                if end != start else step
            lines.append(f'SaturationTable("{along}", {values[0]}, {values[1]}, {number(span)}, {code})  # {what}')
    lines += ["", "# One error value instead of an array"]
    lines += [f"{call}  # {why}" for why, call in TEXT_ERRORS]
    return lines


def write(name, lines):
    path = here / name
    path.write_text("\n".join(lines) + "\n")
    print(f"make_calls: {sum(1 for l in lines if l and not l.startswith('#'))} calls in {path}")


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
    write("calls.txt", lines)
    companion = companion_lines()
    write("companion_calls.txt", companion)
    write("companion_text_calls.txt", companion_text_lines(companion))


if __name__ == "__main__":
    main()
