"""The property functions: the ufuncs, korva.state, CpOf/PropertyOf by code and name, and why a value is NaN.

Every way to ask for a property must give the same bits: the per-pair ufunc
(one state solve per property), korva.state (one solve for all of them), and
the spreadsheet forms, which parse the pair's code or the inputs' names.
"""
import pickle
import re
import warnings

import numpy as np
import pytest

import korva
import property_list
from conftest import bits
from property_states import inputs_in_units

# The names as the property list's source gives them.
NAMES = [p.name for p in property_list.properties()]
# The pairs come from the list; these eight are the ones the spreadsheet has always had.
PAIRS = [pair.code for pair in korva.input_pairs()]
FIRST_PAIRS = ["TP", "TD", "TV", "PH", "PS", "TX", "PX", "HS"]
# Two inputs that make no pair in either order, whatever pairs the list adds.
_LETTERS = sorted({i.letter for pair in korva.input_pairs() for i in (pair.first, pair.second)})
NO_PAIR = next((a, b) for a in _LETTERS for b in _LETTERS
               if a != b and a + b not in PAIRS and b + a not in PAIRS)
# The eight codes, then codes the property functions refuse (NaN, korva.why says why).
CODES = list(range(8)) + [8, -1, 2**31 - 1]


def test_the_list_gives_every_property_and_pair_a_ufunc_and_a_function():
    assert [p.name for p in korva.properties()] == NAMES
    assert PAIRS[: len(FIRST_PAIRS)] == FIRST_PAIRS
    for p in korva.properties():
        assert p.function == p.name + "Of" and getattr(korva, p.function).__name__ == p.function
        assert list(p.ufuncs) == [p.name + "_" + code for code in PAIRS]
        for name in p.ufuncs:
            function = getattr(korva, name)
            ufunc = function.ufunc
            assert isinstance(ufunc, np.ufunc) and (ufunc.__name__, ufunc.nin, ufunc.nout) == (name, 3, 1)
            assert function.__name__ == name
            assert name in korva.__all__
        assert p.function in korva.__all__
    assert {"PropertyOf", "state", "saturation", "why", "outcome_of", "Outcome", "OUTCOMES"} <= set(korva.__all__)


def grid_with_codes(pair):
    """The pair's inputs for the test states in every code's units, with the code of each element."""
    first, second = pair
    a, b, codes = [], [], []
    for code in CODES:
        values = inputs_in_units(code if 0 <= code < 8 else 7)
        a.append(values[first])
        b.append(values[second])
        codes.append(np.full(values[first].size, code, dtype=np.int32))
    return np.concatenate(a), np.concatenate(b), np.concatenate(codes)


@pytest.mark.parametrize("pair", PAIRS)
def test_ufuncs_state_and_spreadsheet_forms_give_the_same_bits(pair):
    a, b, codes = grid_with_codes(pair)
    first, second = pair
    solved = korva.state(codes, **{first: a, second: b})
    reversed_in_lower_case = (second + first).lower()
    assert list(solved) == NAMES + ["phase", "status"]
    for p in korva.properties():
        value = getattr(korva, p.name + "_" + pair)(a, b, codes)
        expected = bits(value)
        forms = {
            "state": solved[p.name],
            "state of this property only": korva.state(codes, **{second: b, first: a}, properties=[p.name])[p.name],
            f"{p.function}({pair!r})": getattr(korva, p.function)(pair, a, b, codes),
            f"{p.function}({reversed_in_lower_case!r})": getattr(korva, p.function)(reversed_in_lower_case, b, a,
                                                                                   codes),
            f"{p.function}(' {pair.lower()} ')": getattr(korva, p.function)(f" {pair.lower()} ", a, b, codes),
            "PropertyOf": korva.PropertyOf(p.name.upper(), first, a, second, b, codes),
            "PropertyOf, names reversed": korva.PropertyOf(p.name.lower(), second.lower(), b, f" {first}", a, codes),
        }
        for form, got in forms.items():
            mismatched = np.flatnonzero(bits(got) != expected)
            assert mismatched.size == 0, (
                f"{p.name} from {pair} by {form}: {mismatched.size} of {a.size} differ, first at "
                f"{a[mismatched[0]]!r}, {b[mismatched[0]]!r}, code {codes[mismatched[0]]}")
        # NaN exactly where the outcome brings no number.
        outcomes = korva.outcome_of(pair, a, b, codes, p.name)
        has_number = np.array([o.has_number for o in korva.Outcome])[outcomes]
        assert np.array_equal(np.isnan(value), ~has_number), f"{p.name} from {pair}"


def test_every_pair_reaches_ok_and_nan_states_in_the_grid():
    # The grid must exercise both sides of the comparison above for every pair and property.
    for pair in PAIRS:
        a, b, codes = grid_with_codes(pair)
        solved = korva.state(codes, **{pair[0]: a, pair[1]: b})
        for name in ("H", "Cp", "Mu"):
            finite = np.isfinite(solved[name])
            assert finite.sum() > 20 and (~finite).sum() > 5, (pair, name, finite.sum())
    liquid_and_mixtures = korva.state(1, T=25.0, X=[0.0, 0.5, 1.0])
    assert np.isfinite(liquid_and_mixtures["Sigma"]).all() and np.isnan(liquid_and_mixtures["Cp"][1])


@pytest.mark.parametrize("threads", [2, 3, 8])
def test_any_thread_count_gives_the_same_bits(threads):
    previous = korva.get_threads()
    p = np.geomspace(20.0, 40000.0, 6001)
    h = np.resize(np.linspace(0.0, 700.0, 97), p.size)
    codes = np.resize(np.arange(-1, 9, dtype=np.int32), p.size)
    try:
        korva.set_threads(1)
        ufunc = bits(korva.Cp_PH(p, h, codes))
        state = {k: bits(korva.state(codes, P=p, H=h, properties=["Cp", "Lambda"])[k]) for k in ("Cp", "Lambda")}
        korva.set_threads(threads)
        assert np.array_equal(bits(korva.Cp_PH(p, h, codes)), ufunc)
        again = korva.state(codes, P=p, H=h, properties=["Cp", "Lambda"])
        assert all(np.array_equal(bits(again[k]), state[k]) for k in state)
        assert np.array_equal(state["Cp"], ufunc)
    finally:
        korva.set_threads(previous)


def test_state_broadcasts_like_the_ufuncs():
    T = np.array([[250.0], [300.0], [350.0], [400.0], [450.0]])  # K: a column
    P = np.array([100.0, 1000.0, 10000.0])  # kPa: a row
    codes = np.array([[7], [3], [7], [7], [7]], dtype=np.int16)  # MPa and K in the second row
    solved = korva.state(codes, T=T, P=P)
    for name in ("H", "Mu", "Z"):
        assert solved[name].shape == (5, 3) and solved[name].dtype == np.float64
        assert np.array_equal(bits(solved[name]), bits(getattr(korva, name + "_TP")(T, P, codes)))
    assert korva.state(7, T=np.empty((0, 3)), P=500.0)["H"].shape == (0, 3)
    scalar = korva.state(7, T=300.0, P=100.0, properties="cp")
    assert list(scalar) == ["Cp", "phase", "status"] and isinstance(scalar["Cp"], float) and np.ndim(scalar["Cp"]) == 0
    assert bits(scalar["Cp"]) == bits(korva.Cp_TP(300.0, 100.0, 7))


@pytest.mark.parametrize("dtype", [np.int8, np.uint8, np.int16, np.uint16, np.int32, np.uint32, np.int64, np.uint64])
def test_unit_codes_of_every_integer_type_act_as_their_value_or_are_refused(dtype):
    info = np.iinfo(dtype)
    values = sorted({c for c in [0, 1, 3, 6, 7, 8, 127, info.max, info.min] if info.min <= c <= info.max})
    codes = np.array(values, dtype=dtype)
    # The 32-bit code of the worksheet; a wider code is "any other code" like 8, refused too.
    as_int32 = np.array([c if -(2**31) <= c < 2**31 else -1 for c in values], dtype=np.int32)
    T, P = np.full(codes.size, 25.0), np.full(codes.size, 10.0)
    expected = bits(korva.Mu_TP(T, P, as_int32))
    refused = np.array([not 0 <= c < 8 for c in values])
    assert np.isnan(korva.Mu_TP(T, P, as_int32))[refused].all()
    assert np.array_equal(bits(korva.Mu_TP(T, P, codes)), expected)
    assert np.array_equal(bits(korva.state(codes, T=T, P=P, properties=["Mu"])["Mu"]), expected)
    assert np.array_equal(bits(korva.MuOf("pt", P, T, codes)), expected)


@pytest.mark.parametrize("code", [8, -1, 2**31, 2**32 + 1, -(2**40), 2**63 - 1, 2**64 - 1])
def test_unit_codes_outside_the_eight_are_refused_with_their_reason(code):
    # Read as SI, 10 bar would be 10 kPa: a two-phase state, the wrong answer.
    assert np.isnan(korva.H_PH(10.0, 250.0, code))
    assert np.isnan(korva.state(code, P=10.0, H=250.0, properties=["H"])["H"])
    assert korva.outcome_of("PH", 10.0, 250.0, code, "Cp") == korva.Outcome.UNKNOWN_UNIT_SYSTEM
    assert "unknown unit system" in korva.why("PH", 10.0, 250.0, code, "Cp")


BAD_CALLS = [
    # (call, error, words the message must hold)
    (lambda: korva.CpOf("PQ", 1.0, 2.0, 1), ValueError, ["CpOf", "'PQ'", "TP, TD, TV, PH, PS, TX, PX, HS"]),
    (lambda: korva.CpOf("TT", 1.0, 2.0, 1), ValueError, ["'TT'", "PH"]),
    (lambda: korva.MuOf("PHS", 1.0, 2.0, 1), ValueError, ["MuOf", "'PHS'"]),
    (lambda: korva.MuOf("", 1.0, 2.0, 1), ValueError, ["MuOf", "''"]),
    (lambda: korva.CpOf(None, 1.0, 2.0, 1), TypeError, ["CpOf", "str", "NoneType"]),
    (lambda: korva.CpOf("PH", 1.0, 2.0), TypeError, ["units"]),
    (lambda: korva.CpOf("PH", 1.0, 2.0, 1.0), TypeError, ["Cp_PH", "'units'", "integer", "float64"]),
    (lambda: korva.Cp_PH("10", 2.0, 1), TypeError, ["Cp_PH", "'P'", "pressure", "real number"]),
    (lambda: korva.Cp_HS(1.0, 1 + 2j, 1), TypeError, ["Cp_HS", "'S'", "entropy", "complex128"]),
    (lambda: korva.Cp_PH(1.0, 2.0, True), TypeError, ["'units'", "bool"]),
    (lambda: korva.PropertyOf("Foo", "P", 1.0, "H", 2.0, 1), ValueError, ["PropertyOf", "'Foo'", "Cp", "Sigma"]),
    (lambda: korva.PropertyOf("Cp", "P", 1.0, "Q", 2.0, 1), ValueError, ["PropertyOf", "'P'", "'Q'", "PH"]),
    (lambda: korva.PropertyOf("Cp", "PH", 1.0, "", 2.0, 1), ValueError, ["PropertyOf", "name1", "'PH'"]),
    (lambda: korva.PropertyOf("Cp", NO_PAIR[0], 1.0, NO_PAIR[1], 2.0, 1), ValueError,
     [f"'{NO_PAIR[0]}'", f"'{NO_PAIR[1]}'", "TP, TD"]),
    (lambda: korva.PropertyOf(3, "P", 1.0, "H", 2.0, 1), TypeError, ["PropertyOf", "str", "int"]),
    (lambda: korva.state(1, T=25.0), TypeError, ["state()", "1 inputs (T)", "exactly two"]),
    (lambda: korva.state(1), TypeError, ["0 inputs (none)"]),
    (lambda: korva.state(1, T=25.0, P=1.0, H=2.0), TypeError, ["3 inputs (T, P, H)"]),
    (lambda: korva.state(1, T=25.0, Q=1.0), TypeError, ["unexpected input 'Q'", "T, P, D, V, H, S, X"]),
    (lambda: korva.state(1, t=25.0, p=1.0), TypeError, ["unexpected input 't'"]),
    (lambda: korva.state(1, **{NO_PAIR[0]: 25.0, NO_PAIR[1]: 1.0}), ValueError,
     [f"{NO_PAIR[0]} and {NO_PAIR[1]} make no input pair", "TP, TD"]),
    (lambda: korva.state(1, T=25.0, P=1.0, properties=["Cp", "Foo"]), ValueError, ["state()", "'Foo'", "Lambda"]),
    (lambda: korva.state(1, T=25.0, P=1.0, properties=[None]), TypeError, ["state()", "NoneType"]),
    (lambda: korva.state(7.0, T=25.0, P=1.0), TypeError, ["state()", "'units'", "integer", "float64"]),
    (lambda: korva.state(None, T=25.0, P=1.0), TypeError, ["state()", "'units'", "object"]),
    (lambda: korva.state(2**70, T=25.0, P=1.0), TypeError, ["'units'", "beyond 64 bits"]),
    (lambda: korva.state(1, T="25", P=1.0), TypeError, ["state()", "'T'", "temperature", "real number"]),
    (lambda: korva.state(1, P=[1.0, "x"], T=1.0), TypeError, ["'P'", "pressure"]),
    (lambda: korva.state(1, H=np.longdouble(1.0), S=1.0), TypeError, ["'H'", "float128"]),
    (lambda: korva.state(1, T=np.zeros(3), P=np.zeros(4)), ValueError, ["broadcast"]),
    (lambda: korva.why("XY", 1.0, 2.0, 1), ValueError, ["why()", "'XY'"]),
    (lambda: korva.outcome_of("PH", 1.0, 2.0, 1, "Foo"), ValueError, ["outcome_of()", "'Foo'"]),
]


@pytest.mark.parametrize("call, error, words", BAD_CALLS, ids=range(len(BAD_CALLS)))
def test_bad_arguments_raise_with_a_clear_message(call, error, words):
    with pytest.raises(error) as raised:
        call()
    message = str(raised.value)
    assert all(word in message for word in words), message


O = korva.Outcome
# (pair, a, b, units, property, outcome): why a value is or is not there. Psat(25 °C) is 0.4 bar and the
# critical temperature 441.81 K, so 25 °C and 10 bar is a liquid and 500 K above the saturation line.
REASONS = [
    ("TP", np.nan, 100.0, 7, "H", O.NOT_FINITE),
    ("TP", 25.0, np.inf, 1, "H", O.NOT_FINITE),
    ("TP", 1500.0, 100.0, 7, "H", O.OUTSIDE_RANGE),  # above 1000 K
    ("TP", 300.0, 60.0, 3, "H", O.OUTSIDE_RANGE),  # 60 MPa, above 50 MPa
    ("TX", 300.0, 1.5, 7, "H", O.OUTSIDE_RANGE),  # x above 1
    ("TP", 25.0, 10.0, 1, "X", O.NOT_DEFINED),  # no vapour fraction in a liquid
    ("TP", 500.0, 100.0, 7, "Sigma", O.NOT_DEFINED),  # no surface above the critical temperature
    ("TX", 300.0, 0.5, 7, "Cp", O.NOT_DEFINED),  # a two-phase mixture has no cp
    ("TX", 300.0, 0.5, 7, "Lambda", O.NOT_DEFINED),
    ("TX", 300.0, 0.5, 7, "H", O.OK),
    ("TX", 300.0, 0.5, 7, "Sigma", O.OK),
    ("XT", 0.0, 300.0, 7, "Cp", O.OK),  # the saturated liquid
    ("TP", 25.0, 10.0, 1, "Mu", O.OK),
    ("TP", 600.0, 100.0, 7, "H", O.EXTRAPOLATED),  # above 500 K
    ("TP", 1500.0, 100.0, 7, None, O.OUTSIDE_RANGE),
    ("TX", 300.0, 0.5, 7, None, O.OK),  # the state is there though its cp is not
    ("PT", 100.0, 600.0, 7, None, O.EXTRAPOLATED),
]


@pytest.mark.parametrize("pair, a, b, units, name, expected", REASONS, ids=lambda v: getattr(v, "name", None))
def test_outcome_and_why_say_why_a_value_is_nan(pair, a, b, units, name, expected):
    got = korva.outcome_of(pair, a, b, units, name)
    assert got is expected and isinstance(got, korva.Outcome)
    reason = korva.why(pair, a, b, units, name)
    if expected.has_number:
        assert reason == expected.text == korva.OUTCOMES[expected]
    else:
        assert isinstance(reason, str) and reason not in ("", "ok")
    value = korva.PropertyOf(name or "T", pair[0], a, pair[1], b, units)
    assert np.isnan(value) != expected.has_number


def test_outcome_texts_and_arrays_of_reasons():
    assert [o.name for o in korva.Outcome] == ["OK", "EXTRAPOLATED", "NOT_FINITE", "OUTSIDE_RANGE", "NO_SOLUTION",
                                                "NOT_DEFINED", "UNKNOWN_PROPERTY", "UNKNOWN_INPUT_PAIR",
                                                "NULL_POINTER", "BAD_ARGUMENT", "UNKNOWN_UNIT_SYSTEM"]
    assert [o.has_number for o in korva.Outcome] == [True, True] + [False] * 9
    assert korva.OUTCOMES[0] == "ok" and "published range" in korva.Outcome.EXTRAPOLATED.text
    T = np.array([[25.0, np.nan], [1500.0, 600.0]])
    codes = korva.outcome_of("TP", T, 1.0, [1, 7], "Cp")
    assert codes.dtype == np.uint8 and codes.tolist() == [[O.OK, O.NOT_FINITE], [O.OUTSIDE_RANGE, O.EXTRAPOLATED]]
    texts = korva.why("TP", T, 1.0, [1, 7], "Cp")
    assert texts.shape == (2, 2) and texts.dtype == object and texts[0, 0] == "ok"
    assert "1500 °C" in texts[1, 0] and "not a finite number" in texts[0, 1]
    assert texts[1, 1] == O.EXTRAPOLATED.text


# The reason names the cause, in the call's units, as korva-host and the add-ins' messages do.
CAUSES = [
    (("PX", 18.7, 0.5, 1), O.OUTSIDE_RANGE, ["18.7 bar", "critical pressure"]),
    (("TX", 300.0, 0.5, 7, "Cp"), O.NOT_DEFINED, ["Cp", "two-phase mixture"]),
    (("HS", 300.0, -5.0, 7), O.NO_SOLUTION, ["no state", "-5 kJ/(kg·K)"]),
    (("TP", 1500.0, 100.0, 7), O.OUTSIDE_RANGE, ["1500 K", "1000 K"]),
]


@pytest.mark.parametrize("call, outcome, says", CAUSES)
def test_why_names_the_cause(call, outcome, says):
    assert korva.outcome_of(*call) is outcome
    reason = korva.why(*call)
    assert all(part in reason for part in says), reason


# States whose arithmetic raises floating-point flags on the way (NaNs, zero volumes, overflow).
HOSTILE = np.resize(np.array([np.nan, np.inf, -np.inf, 0.0, -0.0, 5e-324, 1e308, -1e308, -460.0, 1e-300]), 2100)


@pytest.mark.parametrize("threads", [1, 2])
def test_hostile_inputs_give_nan_without_a_warning(threads):
    previous = korva.get_threads()
    korva.set_threads(threads)
    try:
        with warnings.catch_warnings(), np.errstate(all="raise"):
            warnings.simplefilter("error")
            for pair in PAIRS:
                a, b = HOSTILE, HOSTILE[::-1].copy()
                ufunc = korva.SigmaOf(pair, a, b, 7)
                solved = korva.state(7, **{pair[0]: a, pair[1]: b}, properties=["Sigma", "JT"])
                assert np.array_equal(bits(solved["Sigma"]), bits(ufunc)), pair
    finally:
        korva.set_threads(previous)


def test_dask_arrays_stay_lazy_in_the_ufuncs_and_in_state():
    da = pytest.importorskip("dask.array")
    import dask

    # Workers get the functions by name.
    for function in (korva.Mu_TP, korva.MuOf, korva.state, korva.PropertyOf):
        assert pickle.loads(pickle.dumps(function)) is function

    T = np.linspace(230.0, 480.0, 3000)
    P = np.geomspace(10.0, 20000.0, 3000)
    lazy_T, lazy_P = da.from_array(T, chunks=1000), da.from_array(P, chunks=700)
    lazy = korva.Mu_TP(lazy_T, lazy_P, korva.K_KPA_KJ)
    assert isinstance(lazy, da.Array) and lazy.numblocks[0] > 1
    assert np.array_equal(bits(lazy.compute(scheduler="synchronous")), bits(korva.Mu_TP(T, P, 7)))

    solved = korva.state(7, P=lazy_P, T=lazy_T[None, :], properties=["Mu", "Cp"])
    assert all(isinstance(v, da.Array) and v.shape == (1, 3000) and v.numblocks[1] > 1 for v in solved.values())
    (computed,) = dask.compute(solved, scheduler="synchronous")
    assert np.array_equal(bits(computed["Mu"][0]), bits(korva.Mu_TP(T, P, 7)))
    assert np.array_equal(bits(computed["Cp"][0]), bits(korva.Cp_TP(T, P, 7)))


def test_docstrings_come_from_the_list():
    for p in korva.properties():
        for code, pair in zip(PAIRS, korva.input_pairs()):
            doc = getattr(korva, p.name + "_" + code).__doc__
            assert f"{p.name}_{code}({pair.first.letter}, {pair.second.letter}, units)" in doc
            assert f"{p.help} from {pair.first.help} and {pair.second.help}" in doc
            assert " ".join(p.description.split()) in " ".join(doc.split())
            for code_number in (0, 6):
                row = rf"^ +{code_number} +{korva.UnitSystem(code_number).name} +" + " +".join(
                    re.escape(s or "(none)") for s in (pair.first.units[code_number], pair.second.units[code_number],
                                                       p.units[code_number])) + "$"
                assert re.search(row, doc, re.M), (p.name, code, code_number)
        doc = getattr(korva, p.function).__doc__
        assert p.help in doc and " ".join(p.description.split()) in " ".join(doc.split())
    assert {p.name: p for p in korva.properties()}["Mu"].units[0] == "lb/(ft·h)" and korva.input_pairs()[5].second.units[0] == ""
