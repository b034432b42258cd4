"""korva.saturation: both phases from the equation's own equilibrium, against thermodynamics and the published
surface tension."""
import numpy as np
import pytest

import korva
from conftest import bits

T_K = np.array([170.0, 200.0, 250.0, 300.0, 350.0, 400.0, 430.0, 441.0])


def test_clapeyron_equation_holds_for_the_latent_heat_and_both_volumes():
    # dp/dT = L / (T (v'' - v')), the slope by central differences of the pressure: an independent relation
    # tying the pressure, the latent heat and both phases' volumes. Code 7: kPa, kJ/kg, m³/kg.
    step = 1e-3
    at, above, below = (korva.saturation(7, T=T_K + d) for d in (0.0, step, -step))
    slope = (above["P"] - below["P"]) / (2 * step)
    clapeyron = at["latent_heat"] / (T_K * (at["V_vapour"] - at["V_liquid"]))
    np.testing.assert_allclose(slope, clapeyron, rtol=1e-7)
    # The latent heat is the difference of both phases' enthalpies in the caller's units, to the bit.
    assert np.array_equal(bits(at["latent_heat"]), bits(at["H_vapour"] - at["H_liquid"]))
    # Equilibrium: equal Gibbs energies.
    np.testing.assert_allclose(at["G_liquid"], at["G_vapour"], rtol=1e-10, atol=1e-10)


def test_surface_tension_is_the_published_formulas():
    # 10.48 mN/m at 300 K, 6.071 at 350 K and 2.261 at 400 K, as printed with the correlation.
    sigma = korva.saturation(7, T=np.array([300.0, 350.0, 400.0]))["Sigma"]
    assert np.all(np.abs(sigma * 1e3 - [10.48, 6.071, 2.261]) <= [0.005, 0.0005, 0.0005])


def test_each_phase_is_the_property_functions_saturated_state_in_every_unit_system():
    for code in range(8):
        t = korva.constants(code).T_triple + (korva.constants(code).T_critical - korva.constants(code).T_triple) * \
            np.array([0.05, 0.5, 0.95])
        table = korva.saturation(code, T=t)
        for x, phase in ((0.0, "liquid"), (1.0, "vapour")):
            solved = korva.state(code, T=t, X=x)
            for p in korva.properties():
                key = f"{p.name}_{phase}"
                if key in table:
                    assert np.array_equal(bits(table[key]), bits(solved[p.name])), (code, key)
        assert np.array_equal(bits(table["T"]), bits(korva.state(code, T=t, X=0.0)["T"]))
        assert np.array_equal(bits(table["P"]), bits(korva.state(code, T=t, X=0.0)["P"]))
        assert np.array_equal(bits(table["latent_heat"]), bits(table["H_vapour"] - table["H_liquid"])), code


def test_by_pressure_finds_the_temperature_again():
    by_t = korva.saturation(1, T=np.array([-50.0, 25.0, 150.0]))
    by_p = korva.saturation(1, P=by_t["P"])
    np.testing.assert_allclose(by_p["T"], by_t["T"], rtol=1e-10)
    np.testing.assert_allclose(by_p["H_vapour"], by_t["H_vapour"], rtol=1e-9)


def test_rows_outside_the_saturation_line_are_nan_and_say_why():
    c = korva.constants(7)
    # The line runs from the triple point to the equation's own critical point, past the published one.
    beyond = c.T_critical_equation + 1e-7
    table = korva.saturation(7, T=np.array([c.T_triple - 0.1, c.T_triple, beyond, 500.0, np.nan, c.T_critical]))
    assert np.isfinite(table["P"][[1, 5]]).all() and list(table["status"][[1, 5]]) == [korva.Outcome.OK.text] * 2
    outside = korva.Outcome.OUTSIDE_RANGE.text
    assert list(table["status"][[0, 2, 3]]) == [outside] * 3
    assert table["status"][4] == korva.Outcome.NOT_FINITE.text
    for key, column in table.items():
        if key != "status":
            assert np.isnan(column[[0, 2, 3, 4]]).all(), key


def test_the_table_is_columns_of_one_shape_and_scalars_give_floats():
    table = korva.saturation(np.array([1, 7]), T=np.array([[25.0], [300.0]]))
    assert {np.shape(column) for column in table.values()} == {(2, 2)}
    assert "X_liquid" not in table and {"T", "P", "latent_heat", "Sigma", "Cp_liquid", "Mu_vapour"} <= set(table)
    one = korva.saturation(1, P=10.0)
    assert all(isinstance(v, (float, str)) for v in one.values())
    with pytest.raises(TypeError, match="exactly one of T= or P="):
        korva.saturation(1, T=25.0, P=10.0)
    with pytest.raises(TypeError, match="'units'"):
        korva.saturation(1.0, T=25.0)


def test_asked_entries_are_the_full_tables_bits_and_only_those():
    t = np.array([[200.0, 300.0], [430.0, 500.0]])
    full = korva.saturation(7, T=t)
    for asked, keys in (
        (["cp", "T"], ["T", "Cp_liquid", "Cp_vapour"]),
        ("latent_heat", ["latent_heat"]),
        ([" Sigma ", "mu", "LATENT_HEAT", "sigma"], ["latent_heat", "Sigma", "Mu_liquid", "Mu_vapour"]),
        ([], []),
    ):
        table = korva.saturation(7, T=t, properties=asked)
        assert list(table) == keys + ["status"], asked
        for key in keys:
            assert np.array_equal(bits(table[key]), bits(full[key])), (asked, key)
        assert np.array_equal(table["status"], full["status"])
    by_pressure = korva.saturation(1, P=10.0, properties=["H"])
    assert by_pressure["H_vapour"] == korva.saturation(1, P=10.0)["H_vapour"]
    with pytest.raises(ValueError, match="X is 0 and 1 by definition"):
        korva.saturation(7, T=300.0, properties=["x"])
    with pytest.raises(ValueError, match="unknown property 'Q'"):
        korva.saturation(7, T=300.0, properties=["T", "Q"])
    with pytest.raises(TypeError, match="must be a str name"):
        korva.saturation(7, T=300.0, properties=[7])
