"""The property functions' numbers against published check values, the properties' definitions, and the
units' definitions."""
import math

import numpy as np
import pytest

import korva
from property_states import KELVIN, KPA, SATURATION_KELVIN, in_units, pressure_in, temperature_in

MOLAR_MASS = 316.0444  # g/mol, so J/(mol K) / MOLAR_MASS is kJ/(kg K) and mol/dm³ * MOLAR_MASS is kg/m³
GAS_CONSTANT = 8.3144621  # J/(mol K)

# Published check values of the equation of state at (T, molar density): pressure in MPa, isochoric and
# isobaric heat capacities in J/(mol K), speed of sound in m/s, each to the digits printed.
CHECK_VALUES = [
    (250.0, 5.6, {"P": (11.459869, 8), "Cv": (277.136, 6), "Cp": (341.656, 6), "W": (716.250, 6)}),
    (400.0, 4.0, {"P": (2.9272365, 8), "Cv": (308.183, 6), "Cp": (386.271, 6), "W": (245.654, 6)}),
]
# Code 3: K, MPa, kJ/kg; so P in MPa, heat capacities per kg.
PER_MOLE = {"P": 1.0, "Cv": MOLAR_MASS, "Cp": MOLAR_MASS, "W": 1.0}


def agrees_to_digits(actual, published, digits):
    """Within half a unit of the last printed digit."""
    last = 10.0 ** (math.floor(math.log10(abs(published))) - (digits - 1))
    return abs(actual - published) <= 0.5 * last * (1 + 1e-9)


@pytest.mark.parametrize("T, molar_density, published", CHECK_VALUES, ids=["250K", "400K"])
def test_published_check_values_from_every_route_to_the_state(T, molar_density, published):
    rho = molar_density * MOLAR_MASS  # kg/m³
    routes = {
        "TD": korva.state(3, T=T, D=rho),
        "TV": korva.state(3, V=1.0 / rho, T=T),
    }
    # The same state from its pressure, enthalpy and entropy: the inverse solvers must find it again.
    p_mpa = published["P"][0]
    routes["TP"] = korva.state(3, T=T, P=p_mpa)
    h, s = routes["TD"]["H"], routes["TD"]["S"]
    routes["PH"] = korva.state(3, P=p_mpa, H=h)
    routes["PS"] = korva.state(3, P=p_mpa, S=s)
    routes["HS"] = korva.state(3, H=h, S=s)
    for route, solved in routes.items():
        for name, (value, digits) in published.items():
            got = solved[name] * PER_MOLE[name]
            # From a pressure rounded to its printed digits, the state is that close and no closer.
            shown = digits if route in ("TD", "TV") else min(digits, 5)
            assert agrees_to_digits(got, value, shown), f"{name} via {route}: {got!r}, published {value}"
        assert solved["T"] == pytest.approx(T, rel=1e-6) and solved["D"] == pytest.approx(rho, rel=1e-5)
    assert agrees_to_digits(korva.Cv_TD(T, rho, 3) * MOLAR_MASS, *published["Cv"])
    assert agrees_to_digits(korva.PropertyOf("w", "d", rho, "t", T, 3), *published["W"])


def single_phase_and_saturated_states(code):
    t, p = (g.ravel() for g in np.meshgrid(KELVIN, KPA, indexing="ij"))
    single = korva.state(code, T=temperature_in(code, t), P=pressure_in(code, p))
    ts = np.repeat(SATURATION_KELVIN, 2)
    saturated = korva.state(code, T=temperature_in(code, ts), X=np.resize([0.0, 1.0], ts.size))
    return {p.name: np.concatenate([single[p.name], saturated[p.name]]) for p in korva.properties()}


def test_properties_keep_their_definitions():
    # u = h - p v, g = h - T s, v = 1/rho, Z = p v / (R T), nu = mu / rho, alpha = lambda / (rho cp),
    # Pr = cp mu / lambda, in K, kPa, kJ/kg, kJ/(kg K), kg/m³, Pa s, W/(m K).
    s = single_phase_and_saturated_states(7)
    finite = np.isfinite(s["Cp"]) & np.isfinite(s["Mu"])
    assert finite.sum() > 30
    R = GAS_CONSTANT / MOLAR_MASS
    relations = {
        "U": s["H"] - s["P"] * s["V"],
        "G": s["H"] - s["T"] * s["S"],
        "V": 1.0 / s["D"],
        "Z": s["P"] * s["V"] / (R * s["T"]),
        "Nu": s["Mu"] / s["D"],
        "Alpha": s["Lambda"] / (s["D"] * s["Cp"] * 1000.0),
        "Pr": s["Cp"] * 1000.0 * s["Mu"] / s["Lambda"],
    }
    for name, expected in relations.items():
        np.testing.assert_allclose(s[name][finite], expected[finite], rtol=1e-12, atol=1e-12, err_msg=name)
    # cp > cv, both positive; the expansivity and compressibility of a stable phase positive.
    assert np.all(s["Cp"][finite] > s["Cv"][finite]) and np.all(s["Cv"][finite] > 0)
    assert np.all(s["Kappa"][finite] > 0)
    # The saturated liquid and vapour: x 0 and 1, a surface tension, and a liquid denser than its vapour.
    n = SATURATION_KELVIN.size * 2
    assert s["X"][-n:].tolist() == [0.0, 1.0] * SATURATION_KELVIN.size
    assert np.all(s["Sigma"][-n:] > 0) and np.all(s["D"][-n::2] > s["D"][-n + 1::2])


@pytest.mark.parametrize("code", range(7))
def test_every_unit_system_converts_by_the_units_definitions(code):
    si = single_phase_and_saturated_states(7)
    converted = single_phase_and_saturated_states(code)
    assert np.array_equal(np.isnan(si["H"]), np.isnan(converted["H"]))
    for name in si:
        expected = in_units(code, name, si[name])
        present = np.isfinite(si[name])
        assert np.array_equal(present, np.isfinite(converted[name])), name
        # The worksheet's psi is 1/14.50377377 bar, 1.5e-10 off the definition's, which moves the states of
        # the psi systems by as much; its ft³/lb per m³/kg is 16.01846353, 9.7e-9 off 0.45359237 / 0.3048³.
        rtol = 1e-8 if name == "V" else 2e-9
        scale = np.max(np.abs(expected[present]))
        np.testing.assert_allclose(converted[name][present], expected[present], rtol=rtol, atol=1e-12 * scale,
                                   err_msg=f"{name} in code {code}")


def test_codes_beyond_the_eight_are_refused():
    # Read as SI, the inputs would be another state: every property is NaN and the status says why.
    for code in (8, -1, 2**31 - 1, -(2**31)):
        a = korva.state(code, T=300.0, P=100.0)
        assert all(np.isnan(a[p.name]) for p in korva.properties())
        assert (a["phase"], a["status"]) == ("none", korva.Outcome.UNKNOWN_UNIT_SYSTEM.text)
