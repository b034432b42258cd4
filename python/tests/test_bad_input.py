"""Bad arguments get Python's usual errors with a message naming what was wrong; hostile numbers get the add-in's answer."""
import warnings

import numpy as np
import pytest

import korva
from conftest import bits

BAD_CALLS = [
    # (call, error, words the message must hold)
    (lambda: korva.HofTP(25.0, 10.0), TypeError, ["HofTP", "missing 1 required argument: units"]),
    (lambda: korva.Psat(300.0, 7, 7, 7), TypeError, ["Psat() takes 2 arguments (Ts, units) but 4 were given"]),
    # NumPy alone would read a fourth argument as the output array: "return arrays must be of ArrayType".
    (lambda: korva.HofTP(25.0, 10.0, 1, 1), TypeError, ["HofTP() takes 3 arguments", "4 were given", "out="]),
    (lambda: korva.Cp_PH(10.0, 250.0, 1, [0.0]), TypeError, ["Cp_PH() takes 3 arguments (P, H, units)"]),
    (lambda: korva.HofTP(25.0, 10.0, 1, np.zeros(1), np.zeros(1)), TypeError, ["takes 3 arguments", "5 were given"]),
    (lambda: korva.HofTP(25.0, 10.0, unit=1), TypeError, ["HofTP", "unexpected keyword argument 'unit'"]),
    (lambda: korva.HofTP(25.0, 10.0, 1, units=1), TypeError, ["HofTP", "'units' both by position and by keyword"]),
    (lambda: korva.Cp_PH(H=250.0, units=1), TypeError, ["Cp_PH() missing 1 required argument: P"]),
    (lambda: korva.HofTP(25.0, 10.0, 1.0), TypeError, ["HofTP", "'units'", "integer", "float64"]),
    (lambda: korva.HofTP(25.0, 10.0, np.array([1.5, 7.0])), TypeError, ["'units'", "integer"]),
    (lambda: korva.HofTP(25.0, 10.0, np.float32(7)), TypeError, ["'units'", "float32"]),
    (lambda: korva.HofTP(25.0, 10.0, True), TypeError, ["'units'", "bool"]),
    (lambda: korva.HofTP(25.0, 10.0, "7"), TypeError, ["'units'"]),
    (lambda: korva.HofTP(25.0, 10.0, None), TypeError, ["'units'", "object"]),
    (lambda: korva.HofTP("25", 10.0, 1), TypeError, ["HofTP", "'T'", "temperature", "real number"]),
    (lambda: korva.HofTP(25.0, [10.0, "x"], 1), TypeError, ["'P'", "pressure"]),
    (lambda: korva.TofPH(1.0, 1 + 2j, 1), TypeError, ["TofPH", "'H'", "enthalpy", "complex128"]),
    (lambda: korva.Psat(np.array([300.0], dtype=object), 7), TypeError, ["'Ts'", "object"]),
    (lambda: korva.Psat(np.longdouble(300.0), 7), TypeError, ["'Ts'", "float128"]),
    (lambda: korva.Psat(np.datetime64("2024-01-01"), 7), TypeError, ["'Ts'"]),
    (lambda: korva.HofTP(np.zeros(3), np.zeros(4), 1), ValueError, ["broadcast", "(3,)", "(4,)"]),
    (lambda: korva.HofTP(np.zeros(3), 10.0, np.zeros(2, dtype=int)), ValueError, ["broadcast"]),
    (lambda: korva.HofTP(np.zeros(3), 10.0, 1, out=np.zeros(4)), ValueError, ["shape"]),
    (lambda: korva.HofTP(np.zeros(3), 10.0, 1, out=np.zeros(3, dtype=int)), TypeError, ["cast", "int64"]),
    (lambda: korva.HofTP(25.0, 10.0, 2**70), TypeError, ["'units'", "beyond 64 bits"]),
]


@pytest.mark.parametrize("call, error, words", BAD_CALLS, ids=range(len(BAD_CALLS)))
def test_bad_arguments_raise_with_a_clear_message(call, error, words):
    with pytest.raises(error) as raised:
        call()
    message = str(raised.value)
    assert all(word in message for word in words), message


# States the workbook answers without complaint though its arithmetic raises
# floating-point flags on the way (invalid operations, divisions by zero, overflow).
HOSTILE = [np.nan, np.inf, -np.inf, 0.0, -0.0, 5e-324, 1e308, -1e308, -460.0, 1e-300]


@pytest.mark.parametrize("threads", [1, 2])
def test_hostile_states_give_the_addins_number_and_no_warning_whatever_the_threads(addin, threads):
    previous = korva.get_threads()
    korva.set_threads(threads)
    try:
        # Long enough to be split when more than one thread is allowed.
        values = np.resize(np.array(HOSTILE), 2100)
        for f in korva.functions():
            ufunc = getattr(korva, f.name)
            states = [values, values[::-1].copy()][: ufunc.nin - 1]
            with warnings.catch_warnings(), np.errstate(all="raise"):
                warnings.simplefilter("error")
                got = ufunc(*states, 7)
            head = [s[: len(HOSTILE) * 2] for s in states]
            assert np.array_equal(bits(got[: len(HOSTILE) * 2]), addin.bits(f.name, head, 7)), f.name
    finally:
        korva.set_threads(previous)


def test_floating_point_flags_raised_before_the_call_are_kept():
    # The flags are NumPy's to report: a division by zero in the caller's own
    # arithmetic of the same expression is still reported.
    with np.errstate(divide="raise"):
        with pytest.raises(FloatingPointError):
            korva.Psat(np.array([300.0]), 7) / np.array([0.0])


def test_solve_states_takes_a_list_longer_than_the_property_list():
    # The module's own call behind korva.state takes any list of codes, repeats included: each row is the
    # asked property's, however many rows there are (a row per code, not a fixed table of the list's length).
    count = len(korva.properties())
    codes = [korva._korva.property_named("H")] * (count + 5) + [korva._korva.property_named("T")]
    pair, _ = korva._korva.input_pair_coded("TP")
    a, b, units = np.array([300.0, 250.0]), np.array([1000.0, 10.0]), np.array([7, 7])
    values, outcomes, _, _ = korva._korva.solve_states("state", pair, a, b, units, codes)
    assert values.shape == (count + 6, 2)
    assert np.array_equal(bits(values[:-1]), bits(np.broadcast_to(korva.H_TP(a, b, 7), (count + 5, 2))))
    assert np.array_equal(bits(values[-1]), bits(a))
    assert (outcomes == korva.Outcome.OK.value).all()
