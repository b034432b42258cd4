"""The functions behave as NumPy ufuncs: broadcasting, out=, views, scalars, Dask laziness."""
import dask.array as da
import numpy as np
import pytest

import korva
from conftest import bits

T = np.array([-40.0, 25.0, 60.0, 150.0, 300.0])  # °C: liquid, vapour and supercritical at 10 bar
P = np.array([[1.0], [10.0], [40.0]])  # bar


def test_every_function_calls_a_ufunc_with_the_tables_arity():
    for f in korva.functions():
        function = getattr(korva, f.name)
        ufunc = function.ufunc
        assert isinstance(ufunc, np.ufunc), f.name
        assert (ufunc.__name__, ufunc.nin, ufunc.nout) == (f.name, len(f.arguments), 1)
        assert (function.__name__, function.nin, function.nout) == (f.name, len(f.arguments), 1)


def test_arguments_by_name_give_the_addins_bits(addin):
    states = {"T": np.array([-40.0, 25.0, 150.0]), "P": np.array([10.0, 40.0, 2.0]),
              "H": np.array([150.0, 250.0, 400.0])}
    for f in korva.functions():
        names = [name for name, _ in f.arguments]
        values = [states.get(name, states["T"]) for name in names[:-1]]
        expected = addin.bits(f.name, values, 1)
        function = getattr(korva, f.name)
        # Every argument by name, and the unit code alone by name, in the order given or reversed.
        by_name = dict(zip(names, values + [1]))
        for got in (function(**by_name), function(**dict(reversed(by_name.items()))), function(*values, units=1)):
            assert np.array_equal(bits(got), expected), f.name
    # An output array by keyword, or last as NumPy takes it.
    for call in (lambda out: korva.HofTP(T=states["T"], P=10.0, units=1, out=out),
                 lambda out: korva.HofTP(states["T"], 10.0, 1, out)):
        out = np.empty(3)
        assert call(out) is out and np.array_equal(bits(out), bits(korva.HofTP(states["T"], 10.0, 1)))


@pytest.mark.parametrize(
    "states, codes",
    [
        ((T, P), 1),  # a column against a row: shape (3, 5)
        ((T, P), np.array([1, 4, 5, 6, 7], dtype=np.int32)),  # one code per column
        ((T[:, None], 10.0), np.arange(8)),  # every state in every system: shape (5, 8)
        ((25.0, P), np.array([[1], [5], [6]], dtype=np.int16)),  # a code per row, cast from int16
    ],
    ids=["row-by-column", "code-per-column", "every-code", "int16-codes"],
)
def test_broadcast_arguments_match_the_addin_element_by_element(addin, states, codes):
    got = korva.HofTP(*states, codes)
    assert got.shape == np.broadcast(*[np.asarray(s) for s in states], np.asarray(codes)).shape
    assert np.array_equal(bits(got), addin.bits("HofTP", states, codes))


def test_scalars_give_a_float_and_arrays_a_float64_array(addin):
    scalar = korva.Psat(300.0, korva.K_KPA_KJ)
    assert isinstance(scalar, float) and np.ndim(scalar) == 0
    assert bits(scalar) == addin.bits("Psat", [300.0], 7)
    for argument in ([300.0], np.array(300.0, dtype=np.float32)[None], np.arange(290, 300).reshape(2, 5)):
        result = korva.Psat(argument, 7)
        assert isinstance(result, np.ndarray) and result.dtype == np.float64
        assert result.shape == np.shape(argument)


def test_out_and_where_write_into_the_callers_array(addin):
    out = np.full((3, 5), -1.0)
    returned = korva.HofTP(T, P, 1, out=out)
    assert returned is out
    assert np.array_equal(bits(out), addin.bits("HofTP", [T, P], 1))

    # A strided view of a larger array, and a mask that leaves some elements alone.
    big = np.full((3, 10), -1.0)
    mask = np.array([True, False, True, False, True])
    korva.HofTP(T, P, 1, out=big[:, ::2], where=mask)
    assert np.array_equal(bits(big[:, ::2][:, mask]), addin.bits("HofTP", [T[mask], P], 1))
    assert np.all(big[:, ::2][:, ~mask] == -1.0) and np.all(big[:, 1::2] == -1.0)


def test_in_place_over_the_input(addin):
    x = np.linspace(200.0, 400.0, 5000)  # long enough to be split across threads
    expected = addin.bits("Psat", [x.copy()], 3)
    korva.Psat(x, 3, out=x)
    assert np.array_equal(bits(x), expected)


def test_non_contiguous_and_reversed_inputs(addin):
    base = np.linspace(250.0, 450.0, 6000).reshape(2, 3000)
    view = base.T[::-3]  # Fortran order, reversed, every third row
    assert np.array_equal(bits(korva.Vg(view, 7)), addin.bits("Vg", [view], 7))


def test_empty_arrays_give_empty_results():
    assert korva.HofTP(np.empty((0, 3)), 10.0, 1).shape == (0, 3)
    assert korva.Tsat([], 7).shape == (0,)


def test_unit_system_names_say_their_units():
    expected = ["DEGF_PSIA_BTU", "DEGC_BAR_KJ", "DEGF_PSIG_BTU", "K_MPA_KJ",
                "DEGC_KPA_KJ", "DEGC_BAR_KCAL", "DEGC_KGFCM2_KCAL", "K_KPA_KJ"]
    assert [(m.name, int(m)) for m in korva.UnitSystem] == list(zip(expected, range(8)))
    assert all(getattr(korva, name) == code for code, name in enumerate(expected))


def test_unit_system_constants_and_enum_members_are_valid_codes(addin):
    codes = np.array(list(korva.UnitSystem))
    assert np.array_equal(bits(korva.Tsat(5.0, codes)), addin.bits("Tsat", [5.0], np.arange(8)))
    assert bits(korva.Tsat(5.0, korva.UnitSystem.DEGC_KGFCM2_KCAL)) == addin.bits("Tsat", [5.0], 6)


def test_dask_arrays_stay_lazy_and_compute_the_same_bits():
    t = da.from_array(np.linspace(250.0, 450.0, 4000), chunks=1000)
    lazy = korva.HofTP(t, 500.0, korva.K_KPA_KJ)
    assert isinstance(lazy, da.Array) and lazy.dtype == np.float64 and lazy.numblocks == (4,)
    assert np.array_equal(bits(lazy.compute(scheduler="synchronous")),
                          bits(korva.HofTP(t.compute(), 500.0, korva.K_KPA_KJ)))
