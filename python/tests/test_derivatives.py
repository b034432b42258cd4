"""DerivativeOf: the spreadsheet form over the Derivative_<pair> ufuncs.

It broadcasts like any ufunc, answers the C library's bits (the same core),
agrees with differences of DOf, and says why where it answers NaN.
"""
import ctypes
import pathlib

import numpy as np
import pytest

import korva

CELSIUS_BAR_KJ = 1


def test_broadcasts_states_and_derivatives_alike():
    p = np.array([5.0, 10.0, 20.0])[:, None]
    codes = np.array([korva.derivative_code(c) for c in ("DPH", "DHP")])
    values = korva.Derivative_PH(p, 250.0, codes, CELSIUS_BAR_KJ)
    assert values.shape == (3, 2)
    for i, pressure in enumerate(p[:, 0]):
        for j, code in enumerate(("DPH", "DHP")):
            single = korva.DerivativeOf("PH", pressure, 250.0, code, CELSIUS_BAR_KJ)
            assert np.float64(single).tobytes() == values[i, j].tobytes()
    reversed_ = korva.DerivativeOf("hp", 250.0, p[:, 0], "dph", CELSIUS_BAR_KJ)
    assert reversed_.tobytes() == values[:, 0].copy().tobytes()


@pytest.mark.parametrize("p, h", [(10.0, 250.0), (1.0, 450.0), (5.0, 330.0)])
def test_agrees_with_differences_of_the_density(p, h):
    def central(f, x):
        def difference(step):
            return (f(x + step) - f(x - step)) / (2.0 * step)
        step = 1e-4 * abs(x)
        return (4.0 * difference(step) - difference(2.0 * step)) / 3.0

    d_dp = central(lambda q: korva.DOf("PH", q, h, CELSIUS_BAR_KJ), p)
    d_dh = central(lambda e: korva.DOf("PH", p, e, CELSIUS_BAR_KJ), h)
    assert korva.DerivativeOf("PH", p, h, "DPH", CELSIUS_BAR_KJ) == pytest.approx(d_dp, rel=1e-7)
    assert korva.DerivativeOf("PH", p, h, "DHP", CELSIUS_BAR_KJ) == pytest.approx(d_dh, rel=1e-7)


def test_nan_with_a_reason_where_no_derivative_exists():
    assert np.isnan(korva.DerivativeOf("TX", 25.0, 0.5, "HTP", CELSIUS_BAR_KJ))
    assert "two-phase region" in korva.why_derivative("TX", 25.0, 0.5, "HTP", CELSIUS_BAR_KJ)
    assert korva.why_derivative("PH", 10.0, 250.0, "DPH", CELSIUS_BAR_KJ) == "ok"
    with pytest.raises(ValueError, match="unknown derivative 'DQH'"):
        korva.DerivativeOf("PH", 10.0, 250.0, "DQH", CELSIUS_BAR_KJ)
    with pytest.raises(ValueError):
        korva.DerivativeOf("QP", 10.0, 250.0, "DPH", CELSIUS_BAR_KJ)
    assert np.isnan(korva.Derivative_PH(10.0, 250.0, -1, CELSIUS_BAR_KJ)), "a number that names no derivative"


def test_the_c_library_answers_the_same_bits():
    here = pathlib.Path(korva.__file__).resolve()
    # The unversioned link names the library this build made; a tree built
    # before may keep older versions beside it.
    found = here.parents[2] / "dist" / "libkorva.so" if len(here.parents) > 2 else None
    if found is None or not found.exists():
        pytest.skip("no libkorva.so in this build tree's dist/")
    library = ctypes.CDLL(str(found))
    library.korva_derivative.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_double, ctypes.c_double,
                                         ctypes.c_char_p, ctypes.c_size_t, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_double)]
    for pair, a, b, code, units in [("PH", 10.0, 250.0, "DPH", 1), ("TP", 300.0, 1000.0, "TPS", 7),
                                    ("TX", 300.0, 0.3, "DPH", 7), ("PX", 1000.0, 0.0, "DPX", 7)]:
        value = ctypes.c_double()
        library.korva_derivative(pair.encode(), len(pair), a, b, code.encode(), len(code), units,
                                 ctypes.byref(value))
        assert np.float64(value.value).tobytes() == np.float64(korva.DerivativeOf(pair, a, b, code, units)).tobytes()


def test_no_number_where_d_and_v_fix_each_other_over_the_dome():
    """In two phases, and on the line with X a letter, a derivative holding V and varying D (or the
    reverse) does not exist, and one of D at constant V is exactly 0: no residue of the mixture's
    slopes may come as a number. 200 temperatures by 50 fractions, each triple."""
    t = np.linspace(166.0, 441.7, 200)[:, None]
    x = np.linspace(0.0, 1.0, 50)[None, :]
    inside = (x > 0.0) & (x < 1.0)
    for code in ("TDV", "TVD", "HDV", "SVD", "PDV", "XDV", "XVD", "UVD"):
        values = korva.DerivativeOf("TX", t, x, code, 7)
        # Off the line's ends only X in the code makes the line's derivative; the rest are one phase's.
        where = np.broadcast_to(inside | ("X" in code), values.shape)
        assert np.isnan(values[where]).all(), code
    for code in ("DSV", "VHD", "DXV", "VTD"):
        values = korva.DerivativeOf("TX", t, x, code, 7)
        where = np.broadcast_to(inside | ("X" in code), values.shape)
        assert (values[where] == 0.0).all(), code
    assert "D and V fix each other" in korva.why_derivative("TX", 201.0, 0.5, "TDV", 7)
