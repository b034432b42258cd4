#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/.

Seeds are the starting points libFuzzer mutates from; they are few and each
stands for a case the code treats specially. Regression inputs (findings that
were fixed) live beside them under names starting with "regression-" and are
never rewritten here. Run from anywhere: python3 fuzz/make_seeds.py
"""
import math
import pathlib
import re
import struct
import sys

here = pathlib.Path(__file__).resolve().parent
corpus = here / "corpus"


sys.path.insert(0, str(here.parent / "scripts"))
import function_list  # noqa: E402  (the one list of the worksheet functions)
import property_list  # noqa: E402  (the one list of the property functions)


def from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


NAN_PAYLOAD = 0x7FF8DEAD0000BEEF          # quiet NaN carrying a payload
SIGNALLING_NAN = 0x7FF0000000000001
DENORMAL = 5e-324                          # smallest positive double
NEGATIVE_ZERO = -0.0


def worksheet_input(index, units, a, b=0.0, a_bits=None, b_bits=None):
    """Byte 0 the function, 1-4 the unit code, 5-12 and 13-20 the doubles."""
    pack_a = struct.pack("<Q", a_bits) if a_bits is not None else struct.pack("<d", a)
    pack_b = struct.pack("<Q", b_bits) if b_bits is not None else struct.pack("<d", b)
    return bytes([index]) + struct.pack("<i", units) + pack_a + pack_b


# An ordinary state for each kind of function, in K and kPa (code 7).
ordinary = {
    "Psat": (300.0,), "Tsat": (500.0,), "Vf": (300.0,), "Vg": (300.0,),
    "Hf": (300.0,), "Hg": (300.0,), "Sf": (300.0,), "Sg": (300.0,),
    "PofTV": (300.0, 0.3), "HofTV": (300.0, 0.3), "SofTV": (300.0, 0.3), "ZofTV": (300.0, 0.3),
    "VofTP": (300.0, 500.0), "HofTP": (300.0, 500.0), "SofTP": (300.0, 500.0),
    "ZofTP": (500.0, 2000.0),
    "TofPH": (500.0, 200.0), "TofPS": (500.0, 1.0), "HofPS": (500.0, 1.0),
}
# The fixed limits: the critical and triple points, the solvers' windows.
limits = {
    "Psat": (441.81,), "Tsat": (1869.0,), "Vf": (165.0,), "Vg": (441.81,),
    "Hf": (165.0,), "Hg": (441.81,), "Sf": (441.81,), "Sg": (165.0,),
    "PofTV": (441.81, 1 / (316.0444 * 1.92)), "HofTV": (165.0, 1e-300),
    "SofTV": (1104.525, 1e300), "ZofTV": (441.81, 0.0),
    "VofTP": (441.81, 1869.0), "HofTP": (400.0, 82.5), "SofTP": (440.0, 180.6),
    "ZofTP": (300.0, 0.0),
    "TofPH": (50000.0, 250.0), "TofPS": (0.0000231453352054, 5.0), "HofPS": (1869.0, 0.0),
}


# A function without a row above starts from an ordinary value of each
# argument's quantity, in code 7.
ordinary_by_quantity = {
    "Temperature": 300.0, "Pressure": 500.0, "SpecificVolumeOfMolarDensity": 0.3, "Enthalpy": 200.0,
    "Entropy": 1.0,
}


def states_of(function, table):
    if function.name in table:
        return table[function.name]
    return tuple(ordinary_by_quantity[a.quantity] for a in function.arguments)


def worksheet_seeds():
    functions = function_list.functions()
    names = [f.name for f in functions]
    seeds = {}
    for index, function in enumerate(functions):
        name = function.name
        a, *rest = states_of(function, ordinary)
        b = rest[0] if rest else 0.0
        seeds[f"{name}-ordinary-code7"] = worksheet_input(index, 7, a, b)
        seeds[f"{name}-ordinary-code0"] = worksheet_input(index, 0, a * 1.8 - 459.67, b / 6.894757294604437)
        la, *lrest = states_of(function, limits)
        seeds[f"{name}-limit-code7"] = worksheet_input(index, 7, la, lrest[0] if lrest else 0.0)
        seeds[f"{name}-nan-payload-denormal-code-1"] = worksheet_input(
            index, -1, 0.0, DENORMAL, a_bits=NAN_PAYLOAD)
        seeds[f"{name}-infinity-negative-zero-code-min"] = worksheet_input(
            index, -2**31, math.inf, NEGATIVE_ZERO)
    seeds["TofPH-minus-infinity-signalling-nan-code8"] = worksheet_input(
        names.index("TofPH"), 8, -math.inf, 0.0, b_bits=SIGNALLING_NAN)
    seeds["empty-input"] = b""
    return seeds


def text(length, fill="x"):
    """A text of the registration target: None, 0-39 or 250-261 characters."""
    if length is None:
        return bytes([0xFF, 0])
    code = 0xE0 + length - 250 if length >= 250 else length
    assert 0 <= length < 40 or 250 <= length <= 261
    return bytes([code, ord(fill)])


def function(arguments, name=4, help=20, argument_help=22, head=1, type_code=None, codes=None):
    """One function: head row, `arguments` argument rows (doubles, the last an
    integer, unless `codes` gives each type byte: 0 double, 1 integer, 2 text),
    and its closing empty row."""
    data = bytes([head]) + text(name, "F") + text(help, "h") + bytes([arguments])
    for k in range(arguments):
        code = type_code if type_code is not None else (
            codes[k] if codes is not None else (1 if k == arguments - 1 else 0))
        data += bytes([code]) + text(2, "a") + text(argument_help, "u")
    return data


def registration_seeds():
    # The shape of the real table: eight functions of two arguments, eleven of three.
    real = b"".join(function(2) for _ in range(8)) + b"".join(function(3) for _ in range(11))
    seeds = {
        "table-of-nineteen": bytes([0]) + real + bytes([0]),
        "refuse-first": bytes([1]) + real + bytes([0]),
        "refuse-nineteenth": bytes([19]) + real + bytes([0]),
        "empty-table": bytes([0, 0]),
        "no-rows": bytes([0]),
        "no-arguments": bytes([0]) + function(0) + bytes([0]),
        "texts-255": bytes([0]) + function(2, name=255, help=255, argument_help=255) + bytes([0]),
        "texts-256": bytes([0]) + function(2, name=256, help=256, argument_help=256) + bytes([0]),
        "no-texts": bytes([0]) + function(1, name=None, help=None, argument_help=None) + bytes([0]),
        "odd-type-codes": bytes([0, 0xF5]) + function(2, type_code=0xF9)[1:] + bytes([0]),
        # The last function without its closing empty row: the table ends
        # inside its third argument row.
        "last-function-unclosed": bytes([0]) + function(2) + function(3)[:-3],
        "last-function-ends-after-arguments": bytes([0]) + function(2) + function(3),
    }
    # The companion's shape: per property (text, double, double, integer), then
    # PropertyOf (text, text, double, text, double, integer).
    companion = (b"".join(function(4, codes=[2, 0, 0, 1]) for _ in property_list.properties()) +
                 function(6, codes=[2, 2, 0, 2, 0, 1]))
    seeds["table-of-the-companion"] = bytes([0]) + companion + bytes([0])
    for n in (20, 21, 30, 31, 40):
        seeds[f"arguments-{n}"] = bytes([0]) + function(2) + function(n) + bytes([0])
    return seeds


# One state of the fluid for each input pair, in K, kPa, kg/m3, m3/kg, kJ/kg
# and kJ/(kg K) (code 7): a liquid, or a mixture for the pairs with x.
pair_states = {
    "TP": (300.0, 1000.0), "TD": (300.0, 1600.0), "TV": (300.0, 0.000625),
    "PH": (1000.0, 229.7), "PS": (1000.0, 1.1), "TX": (300.0, 0.4), "PX": (500.0, 0.4),
    "HS": (229.7, 1.1), "TH": (300.0, 229.7), "TS": (300.0, 1.1), "PD": (1000.0, 1600.0),
    "DU": (1600.0, 229.1), "DH": (1600.0, 229.7), "DS": (1600.0, 1.1),
}


def counted(text):
    """A text of the property-exports target: its count byte, then its bytes."""
    data = text.encode("latin-1") if isinstance(text, str) else text
    assert len(data) <= 255
    return bytes([len(data)]) + data


def export_input(index, units, a, b, texts, nulls=0, a_bits=None):
    """Byte 0 the export, 1-4 the unit code, 5-12 and 13-20 the doubles, 21 the
    texts passed as null pointers, then the texts."""
    pack_a = struct.pack("<Q", a_bits) if a_bits is not None else struct.pack("<d", a)
    return (bytes([index]) + struct.pack("<i", units) + pack_a + struct.pack("<d", b) +
            bytes([nulls]) + b"".join(counted(text) for text in texts))


def check_pair_states():
    """Every pair of the list has its state here, said before any seed is written."""
    for code in ("".join(pair) for pair in property_list.pairs()):
        if code not in pair_states:
            sys.exit(f"make_seeds: the pair {code} has no state; add it to pair_states in fuzz/make_seeds.py")


def property_exports_seeds():
    properties = property_list.properties()
    codes = ["".join(pair) for pair in property_list.pairs()]
    general = len(properties)
    seeds = {}
    # Every property, from each pair in turn, as listed and reversed.
    for index, prop in enumerate(properties):
        code = codes[index % len(codes)]
        a, b = pair_states[code]
        seeds[f"{prop.name}Of-{code}-code7"] = export_input(index, 7, a, b, [code])
        seeds[f"{prop.name}Of-{code[::-1].lower()}-code7"] = export_input(index, 7, b, a, [code[::-1].lower()])
    # PropertyOf from every pair, each asking for another property.
    for index, code in enumerate(codes):
        a, b = pair_states[code]
        name = properties[(3 * index) % len(properties)].name
        seeds[f"PropertyOf-{name}-{code}"] = export_input(general, 7, a, b, [name, code[0], code[1]])
    a, b = pair_states["PH"]
    cp = [p.name for p in properties].index("Cp")
    seeds.update({
        "text-empty": export_input(cp, 7, a, b, [""]),
        "text-null": export_input(cp, 7, a, b, ["PH"], nulls=1),
        "text-255-code-and-spaces": export_input(cp, 7, a, b, ["PH" + " " * 253]),
        "text-255-letters": export_input(cp, 7, a, b, ["P" * 255]),
        "text-outside-ascii": export_input(cp, 7, a, b, [b"P\xc3\x9f"]),
        "text-spaces-lower-case": export_input(cp, 7, a, b, [" ph "]),
        "text-unknown": export_input(cp, 7, a, b, ["QZ"]),
        "text-count-beyond-input": export_input(cp, 7, a, b, []) + bytes([200]) + b"PH",
        "input-nan-payload": export_input(cp, 7, 0.0, b, ["PH"], a_bits=NAN_PAYLOAD),
        "input-outside-range": export_input(cp, 7, 1e6, b, ["PH"]),
        "units-minus-one": export_input(cp, -1, a, b, ["PH"]),
        "units-eight": export_input(cp, 8, a, b, ["PH"]),
        "units-max": export_input(cp, 2**31 - 1, a, b, ["PH"]),
        "PropertyOf-null-output": export_input(general, 7, a, b, ["Cp", "P", "H"], nulls=1),
        "PropertyOf-null-inputs": export_input(general, 7, a, b, ["Cp", "P", "H"], nulls=6),
        "PropertyOf-unknown-output": export_input(general, 7, a, b, ["Foo", "P", "H"]),
        "PropertyOf-pair-code-as-input": export_input(general, 7, a, b, ["Cp", "PH", "H"]),
        "PropertyOf-one-input-twice": export_input(general, 7, a, b, ["Cp", "P", "P"]),
        "empty-input": b"",
    })
    return seeds


def call_parser_seeds():
    every = "".join(
        f"{f.name}({', '.join(str(x) for x in states_of(f, ordinary))}, 7)\n"
        for f in function_list.functions())
    return {
        "calls-of-every-function": every.encode(),
        "comments-blank-lines-and-crlf": (
            "# a comment\n\n   Psat(25, 1)   # after a call\r\n=HofTP(25,10,1)\r\n\t\n").encode(),
        "refused-calls": "\n".join([
            "HofTP(25, 10", "HofTP 25, 10, 1)", "=(", "Psat(, 1)", "Psat(1e999, 1)",
            "Psat(1e-400, 1)", "Psat(25, 1.5)", "Psat(25, 4294967296)", "Psat(25)",
            "NoSuchFunction(1)", "Psat(abc, 1)", "Psat(0x10, 1)", "Psat(+.5e-3, -0)",
            "Psat(25,,1)", "Psat(25, 1)(2)", "9Psat(1, 1)", "Psat(1e, 1)", "Psat(-, 1)",
            "psat(25, 1)", "Psat(25, 1) extra"]).encode(),
        "too-many-arguments": ("F(" + ",".join(["1"] * 256) + ")").encode(),
        "calls-of-every-property-function": "".join(
            f'{name}("{"".join(pair)}", {", ".join(str(x) for x in pair_states["".join(pair)])}, 7)\n'
            for name, pair in zip([p.name + property_list.texts()["PROPERTY_FUNCTION_SUFFIX"]
                                   for p in property_list.properties()],
                                  property_list.pairs() * 3)).encode() + "".join(
            f'{property_list.general_function_name()}("{p.name}", "{pair[0]}", '
            f'{pair_states["".join(pair)][0]}, "{pair[1]}", {pair_states["".join(pair)][1]}, 7)\n'
            for p, pair in zip(property_list.properties()[::3], property_list.pairs())).encode(),
        "texts-refused-and-edge": "\n".join([
            'CpOf("PH, 10, 250, 1)', 'CpOf("' + "P" * 256 + '", 10, 250, 1)',
            'CpOf("' + "P" * 255 + '", 10, 250, 1)', 'CpOf("", 10, 250, 1)', 'CpOf(PH, 10, 250, 1)',
            'CpOf("a""b", 10, 250, 1)', 'CpOf("#PH", 10, 250, 1)  # comment', 'CpOf("PH" "x", 1, 2, 1)',
            'CpOf("PH", "10", 250, 1)', 'CpOf(1, 10, 250, 1)', 'PropertyOf("cp", " p", 10, "h ", 250, 1)',
            'PropertyOf("Cp", "P", 10, "H", 250)', 'Psat("25", 1)']).encode() + b"\nCpOf(\"\xc3\x9f\", 1, 2, 1)\n",
        "bytes-outside-ascii": b"Psat(\x80\xff, 1)\nTs\x00at(1, 1)\n\xef\xbb\xbfVf(300, 7)\n",
        "empty-file": b"",
    }


STATES_FUZZER = here / "states_fuzzer.cpp"
STATES_ROW = re.compile(r'\{"(\w+)", Kind::(\w+), \w+, \w+, Argument::(\w+), Argument::(\w+), \d+\}')

TC, PC, DC, MW, PTP = 441.81, 1869.0, 1.92, 316.0444, 0.000231453352054


def below(x):
    return math.nextafter(x, -math.inf)


def above(x):
    return math.nextafter(x, math.inf)


# Per argument of the engine: an ordinary value, then its limits and the
# doubles on either side of them (K, kPa, kg/m3, m3/kg, kJ/kg, kJ/(kg K)).
state_arguments = {
    "T": (300.0, {"165": 165.0, "165-below": below(165.0), "500": 500.0, "500-above": above(500.0),
                  "1000": 1000.0, "1000-above": above(1000.0), "Tc": TC, "Tc-below": below(TC),
                  "Tc-above": above(TC)}),
    "p": (500.0, {"Pc": PC, "Pc-below": below(PC), "Pc-above": above(PC), "50MPa": 50000.0,
                  "50MPa-above": above(50000.0), "triple": PTP, "triple-below": below(PTP)}),
    "rho": (1400.0, {"critical": DC * MW, "6.24": 6.24 * MW, "6.24-above": above(6.24 * MW)}),
    "v": (0.01, {"critical": 1 / (DC * MW), "6.24": 1 / (6.24 * MW)}),
    "h": (250.0, {"0": 0.0, "1500": 1500.0}),
    "u": (250.0, {"0": 0.0, "1500": 1500.0}),
    "s": (1.2, {"0": 0.0, "5": 5.0}),
    "x": (0.5, {"0": 0.0, "0-below": -DENORMAL, "1": 1.0, "1-above": above(1.0)}),
}
hostile = {
    "nan-payload": from_bits(NAN_PAYLOAD), "signalling-nan": from_bits(SIGNALLING_NAN),
    "infinity": math.inf, "minus-infinity": -math.inf, "negative-zero": NEGATIVE_ZERO,
    "denormal": DENORMAL, "huge": 1e308, "minus-huge": -1e308,
}


def state_functions():
    """The rows of `functions` in fuzz/states_fuzzer.cpp: name, kind, arguments."""
    rows = STATES_ROW.findall(STATES_FUZZER.read_text())
    if not rows:
        sys.exit(f"make_seeds: no rows of `functions` found in {STATES_FUZZER}; "
                 "update STATES_ROW in fuzz/make_seeds.py to the table's layout")
    return rows


def state_input(index, a, b=0.0, in_span=False):
    """Byte 0 the function (high bit: read the doubles into their spans), then two doubles."""
    return bytes([index | (0x80 if in_span else 0)]) + struct.pack("<dd", a, b)


def states_seeds():
    seeds = {}
    for index, (name, kind, first, second) in enumerate(state_functions()):
        one = kind == "saturation"
        a, a_limits = state_arguments[first]
        b, b_limits = state_arguments[second]
        b = 0.0 if one else b
        seeds[f"{name}-ordinary"] = state_input(index, a, b)
        seeds[f"{name}-middle-of-spans"] = bytes([index | 0x80]) + struct.pack("<QQ", 1 << 63, 1 << 63)
        for label, value in a_limits.items():
            seeds[f"{name}-{first}-{label}"] = state_input(index, value, b)
        for label, value in hostile.items():
            seeds[f"{name}-{first}-{label}"] = state_input(index, value, b)
        if one:
            continue
        for label, value in b_limits.items():
            seeds[f"{name}-{second}-{label}"] = state_input(index, a, value)
        for label in ("nan-payload", "minus-infinity", "negative-zero", "denormal", "huge"):
            seeds[f"{name}-{second}-{label}"] = state_input(index, a, hostile[label])
    # Calls that made much work in earlier fuzz runs (docs/hardening.md).
    names = [row[0] for row in state_functions()]
    seeds["stateOfPH-just-above-Pc"] = state_input(names.index("stateOfPH"), 1869.031250003798, 0.0)
    seeds["stateOfHS-long-isentrope-search"] = state_input(names.index("stateOfHS"), 0.0,
                                                           1.2496254444141073)
    seeds["empty-input"] = b""
    return seeds


def write(target, seeds):
    folder = corpus / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)
    print(f"make_seeds: {len(seeds)} seeds in {folder.relative_to(here.parent)}")


if __name__ == "__main__":
    check_pair_states()
    write("worksheet", worksheet_seeds())
    write("registration", registration_seeds())
    write("call_parser", call_parser_seeds())
    write("property_exports", property_exports_seeds())
    write("states", states_seeds())
