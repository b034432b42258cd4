"""Every function gives the add-in's bits for every element, in every unit system.

The add-in's exports are the independent side: the same arguments go to the
ufunc (as whole arrays, split across threads) and, one call at a time, to the
add-in, and the answers are compared as bit patterns, so NaN payloads, the
sign of zero and infinities must agree too.
"""
import pathlib
import struct

import numpy as np
import pytest

import korva
from conftest import ROOT, bits

# Codes 0-7, then codes that act as 7 in the add-in, the ends of its 32-bit range included.
CODES = list(range(8)) + [8, -1, 2**31 - 1, -(2**31)]

SPECIAL = [np.nan, -np.nan, struct.unpack("<d", struct.pack("<Q", 0x7FF0DEADBEEF0001))[0], np.inf, -np.inf,
           0.0, -0.0, 5e-324, -1e308]

# Spans that cover each quantity in every unit system's units (°F, °C and K;
# psia, psig, bar, MPa, kgf/cm² and kPa; ...), beyond the model's range on both sides.
SPANS = {
    "Temperature": np.linspace(-470.0, 1300.0, 32),
    "Pressure": np.concatenate([[-20.0, -14.696, -1.0], np.geomspace(1e-6, 1e5, 29)]),
    "Volume": np.concatenate([[-1.0], np.geomspace(1e-4, 1e4, 31)]),
    "Enthalpy": np.linspace(-400.0, 1000.0, 32),
    "Entropy": np.linspace(-2.0, 5.0, 32),
}

QUANTITY = {
    "Ts": "Temperature", "T": "Temperature", "Ps": "Pressure", "P": "Pressure",
    "V": "Volume", "H": "Enthalpy", "S": "Entropy",
}


def grid(function):
    """All combinations of the span and special values of each state, for every code."""
    axes = [np.concatenate([SPANS[QUANTITY[name]], SPECIAL]) for name, _ in function.arguments[:-1]]
    mesh = np.meshgrid(*axes, np.array(CODES, dtype=np.int32), indexing="ij")
    return [m.ravel() for m in mesh]


def corpus_calls():
    """The fuzz corpus's hostile calls: byte 0 the function (table order), 1-4 the code, then two doubles."""
    names = [f.name for f in korva.functions()]
    calls = []
    for path in sorted((ROOT / "fuzz" / "corpus" / "worksheet").iterdir()):
        data = path.read_bytes().ljust(21, b"\0")
        code, first, second = struct.unpack("<idd", data[1:21])
        calls.append((path.name, names[data[0] % len(names)], first, second, code))
    return calls


@pytest.mark.parametrize("function", korva.functions(), ids=lambda f: f.name)
def test_grid_in_every_unit_system(addin, function):
    *states, codes = grid(function)
    got = getattr(korva, function.name)(*states, codes)
    expected = addin.bits(function.name, states, codes)
    mismatched = np.flatnonzero(bits(got) != expected)
    assert mismatched.size == 0, (
        f"{function.name}: {mismatched.size} of {got.size} differ; first at "
        + ", ".join(f"{s[mismatched[0]]!r}" for s in states)
        + f", code {codes[mismatched[0]]}: {got[mismatched[0]]!r} against add-in bits {expected[mismatched[0]]:#018x}"
    )


def test_fuzz_corpus_in_its_own_code_and_every_unit_system(addin):
    calls = corpus_calls()
    assert len(calls) >= len(korva.functions()), "the fuzz corpus fuzz/corpus/worksheet is missing or short"
    for file_name, name, first, second, code in calls:
        function = getattr(korva, name)
        states = [first, second][: function.nin - 1]
        codes = np.array([code] + list(range(8)), dtype=np.int32)
        # A bit pattern from the file must reach both sides untouched (signalling NaNs included).
        state_arrays = [np.full(codes.size, s) for s in states]
        got = bits(function(*state_arrays, codes))
        expected = addin.bits(name, state_arrays, codes)
        assert np.array_equal(got, expected), f"{file_name}: {name}{tuple(states)} codes {codes}: {got} != {expected}"


@pytest.mark.parametrize("dtype", [np.int8, np.uint8, np.int16, np.uint16, np.uint32, np.int64, np.uint64])
def test_every_integer_type_of_code_acts_as_the_32_bit_code(addin, dtype):
    info = np.iinfo(dtype)
    codes = np.array(sorted({c for c in [0, 1, 3, 6, 7, 8, 127, info.max, info.min] if info.min <= c <= info.max}),
                     dtype=dtype)
    # A code the add-in's 32-bit argument cannot hold is "any other code": it acts as 7.
    as_int32 = np.where((codes.astype(object) >= -(2**31)) & (codes.astype(object) < 2**31), codes, 7).astype(np.int32)
    T, P = np.full(codes.size, 25.0), np.full(codes.size, 10.0)
    assert np.array_equal(bits(korva.HofTP(T, P, codes)), addin.bits("HofTP", [T, P], as_int32))


@pytest.mark.parametrize("code", [2**31, 2**32 + 1, -(2**31) - 1, -(2**40), 2**63 - 1, -(2**63), 2**64 - 1])
def test_code_beyond_32_bits_acts_as_7_not_as_its_low_bits(addin, code):
    # 2**32 + 1 truncated to 32 bits would be code 1.
    for name, states in [("HofTP", (25.0, 10.0)), ("Tsat", (1.0,))]:
        got = bits(getattr(korva, name)(*states, code))
        assert got == addin.bits(name, states, 7), f"{name}{states} with code {code}"
