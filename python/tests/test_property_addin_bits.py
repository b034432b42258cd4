"""The property functions give the companion add-in's bits, and its error where they give NaN.

The companion add-in KORVAX64 (<tree>/dist/KORVAX64.so) exports one function
per property in the spreadsheet's form, CpOf(inputs, a, b, units): a
length-prefixed text, two doubles and a 32-bit code, answering a value
record. Each element goes to the add-in one call at a time, as the host makes
them, and the record must hold the ufunc's number to the bit, or, where the
ufunc answers NaN, the error its outcome maps to. Skipped while the tree has
no companion add-in.
"""
import ctypes

import numpy as np
import pytest

import korva
from conftest import BUILD, bits
from property_states import inputs_in_units

COMPANION = BUILD / "dist" / "KORVAX64.so"

# The value record of a 64-bit host: the value in the first 8 bytes, the type word at offset 16.
TYPE_OFFSET = 16
NUMBER, ERROR = 1, 16
# The host's error codes, and the error each outcome without a number maps to.
VALUE_ERROR, NUM_ERROR = 15, 36
O = korva.Outcome
ERROR_OF = {O.NOT_FINITE: VALUE_ERROR, O.UNKNOWN_PROPERTY: VALUE_ERROR, O.UNKNOWN_INPUT_PAIR: VALUE_ERROR,
            O.UNKNOWN_UNIT_SYSTEM: VALUE_ERROR, O.OUTSIDE_RANGE: NUM_ERROR, O.NO_SOLUTION: NUM_ERROR,
            O.NOT_DEFINED: NUM_ERROR}
# Flags in the type word that say who frees the memory of a record.
RELEASE_FLAGS = 0x1000 | 0x4000


class Companion:
    def __init__(self, path):
        self.library = ctypes.CDLL(str(path))
        self._exports = {}
        for p in korva.properties():
            export = getattr(self.library, p.function)
            export.restype = ctypes.c_void_p
            export.argtypes = [ctypes.c_char_p, ctypes.c_double, ctypes.c_double, ctypes.c_int32]
            self._exports[p.function] = export

    def records(self, function, code, a, b, units):
        """(type word, number bits, error code) of the record for each element."""
        text = bytes([len(code)]) + code.encode("ascii")
        export = self._exports[function]
        kinds, numbers, errors = [], [], []
        for x, y, u in zip(a, b, units):
            record = export(text, float(x), float(y), int(u))
            kinds.append(ctypes.c_uint16.from_address(record + TYPE_OFFSET).value & ~RELEASE_FLAGS)
            numbers.append(ctypes.c_uint64.from_address(record).value)
            errors.append(ctypes.c_uint16.from_address(record).value)
        return np.array(kinds), np.array(numbers, dtype=np.uint64), np.array(errors)


@pytest.fixture(scope="module")
def companion():
    if not COMPANION.is_file():
        pytest.skip(f"the companion add-in {COMPANION} is not in this build tree yet; build it there to compare "
                    f"the property functions with it")
    return Companion(COMPANION)


CODES = [0, 1, 2, 3, 4, 5, 6, 7, 8, -1]


def grid(pair):
    a, b, codes = [], [], []
    for code in CODES:
        values = inputs_in_units(code if 0 <= code < 8 else 7)
        a.append(values[pair[0]])
        b.append(values[pair[1]])
        codes.append(np.full(values[pair[0]].size, code, dtype=np.int32))
    return np.concatenate(a), np.concatenate(b), np.concatenate(codes)


@pytest.mark.parametrize("pair", [p.code for p in korva.input_pairs()])
def test_every_property_gives_the_companions_number_or_its_error(companion, pair):
    a, b, codes = grid(pair)
    # The code as a user types it: in the reverse order and lower case, the arguments following it.
    typed = (pair[1] + pair[0]).lower()
    for p in korva.properties():
        value = getattr(korva, p.name + "_" + pair)(a, b, codes)
        outcomes = korva.outcome_of(pair, a, b, codes, p.name)
        kinds, numbers, errors = companion.records(p.function, typed, b, a, codes)
        has_number = np.array([o.has_number for o in korva.Outcome])[outcomes]
        where = f"{p.function}({typed!r})"
        assert np.array_equal(kinds, np.where(has_number, NUMBER, ERROR)), where
        mismatched = np.flatnonzero(has_number & (numbers != bits(value)))
        assert mismatched.size == 0, (f"{where}: {mismatched.size} numbers differ, first at {a[mismatched[0]]!r}, "
                                      f"{b[mismatched[0]]!r}, code {codes[mismatched[0]]}")
        expected_errors = np.array([ERROR_OF.get(O(o), 0) for o in outcomes])
        assert np.array_equal(errors[~has_number], expected_errors[~has_number]), where


def test_a_code_that_is_no_pair_is_the_value_error(companion):
    for code in ["PQ", "TT", "", "PHS"]:
        kinds, _, errors = companion.records("CpOf", code, [10.0], [250.0], [1])
        assert (kinds[0], errors[0]) == (ERROR, VALUE_ERROR), code
        with pytest.raises(ValueError):
            korva.CpOf(code, 10.0, 250.0, 1)


def test_property_of_by_names_gives_the_companions_number_or_its_error(companion):
    export = companion.library.PropertyOf
    export.restype = ctypes.c_void_p
    export.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_double, ctypes.c_char_p, ctypes.c_double,
                       ctypes.c_int32]

    def text(s):
        return bytes([len(s)]) + s.encode("ascii")

    a, b, codes = grid("PH")
    for p in korva.properties():
        # The names in the reverse of the engine's order, in lower case.
        value = korva.PropertyOf(p.name.lower(), "h", b, "p", a, codes)
        outcomes = korva.outcome_of("PH", a, b, codes, p.name)
        has_number = np.array([o.has_number for o in korva.Outcome])[outcomes]
        for k in range(a.size):
            record = export(text(p.name.lower()), text("h"), float(b[k]), text("p"), float(a[k]), int(codes[k]))
            kind = ctypes.c_uint16.from_address(record + TYPE_OFFSET).value & ~RELEASE_FLAGS
            where = f"PropertyOf({p.name.lower()!r}, 'h', {b[k]!r}, 'p', {a[k]!r}, {codes[k]})"
            if has_number[k]:
                assert kind == NUMBER, where
                assert ctypes.c_uint64.from_address(record).value == bits(value)[k], where
            else:
                assert (kind, ctypes.c_uint16.from_address(record).value) == (ERROR, ERROR_OF[O(outcomes[k])]), where
    record = export(text("Rho"), text("T"), 300.0, text("P"), 1000.0, 7)
    assert ctypes.c_uint16.from_address(record + TYPE_OFFSET).value & ~RELEASE_FLAGS == ERROR
    assert ctypes.c_uint16.from_address(record).value == VALUE_ERROR
