"""The liquid cooler example (examples/heat_exchanger_sizing.py and its Calc workbook)."""
import math
import pathlib
import sys

import numpy as np
import pytest

import korva

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import heat_exchanger_sizing as example  # noqa: E402  pylint: disable=wrong-import-position

UNITS = example.UNITS


@pytest.fixture(scope="module")
def sized():
    return example.compute(korva)


def test_the_committed_workbook_is_what_the_rows_write(tmp_path):
    written = tmp_path / "heat-exchanger-sizing.fods"
    example.write_fods(written)
    assert written.read_text(encoding="utf-8") == \
        (EXAMPLES / "heat-exchanger-sizing.fods").read_text(encoding="utf-8"), \
        "examples/heat-exchanger-sizing.fods is stale: run examples/heat_exchanger_sizing.py " \
        "--fods examples/heat-exchanger-sizing.fods"


def test_the_duty_is_the_heat_capacity_integrated_over_the_cooling(sized):
    # At constant pressure dh = cp dT: the enthalpy difference and cp, which the
    # engine forms from different derivatives, must agree (Simpson, 41 points).
    t = np.linspace(sized["t_out"], sized["t_in"], 41)
    cp = korva.state(UNITS, T=t, P=sized["p"], properties="Cp")["Cp"]
    weights = np.r_[1, np.tile([4, 2], 19), 4, 1] * (t[1] - t[0]) / 3
    assert sized["duty"] == pytest.approx(sized["m"] * np.dot(weights, cp), rel=1e-7)
    # cp at the mean temperature is a good estimate while cp varies little.
    assert sized["duty_cp"] == pytest.approx(sized["duty"], rel=0.01)


def test_the_dimensionless_numbers_by_other_routes(sized):
    mean = korva.state(UNITS, T=sized["t_mean"], P=sized["p"])
    # Re = 4 m / (pi d mu) from continuity, and u d / nu with the engine's own kinematic viscosity.
    assert sized["re"] == pytest.approx(4 * sized["m"] / (math.pi * sized["d"] * mean["Mu"]), rel=1e-12)
    assert sized["re"] == pytest.approx(sized["u"] * sized["d"] / mean["Nu"], rel=1e-12)
    # Pr = cp mu / lambda with cp in J/(kg K): the units of cp, Pa s and W/(m K) agree.
    assert sized["pr"] == pytest.approx(mean["Cp"] * 1000 * mean["Mu"] / mean["Lambda"], rel=1e-12)
    # The correlation is used inside its range, and the liquid stays liquid.
    assert 1e4 < sized["re"] < 5e6 and 0.5 < sized["pr"] < 2000
    assert sized["subcooling"] > 20
    assert korva.outcome_of("TP", sized["t_in"], sized["p"], UNITS, "X") == korva.Outcome.NOT_DEFINED


def test_the_length_agrees_with_marching_along_the_tube(sized):
    # The example takes the properties at the mean temperature and the
    # log-mean temperature difference. Marching instead with the local
    # properties, dL = m cp dT / (U(T) pi d (T - t_c)), is another route to
    # the length; the two differ only as the properties vary along the tube.
    t = np.linspace(sized["t_out"], sized["t_in"], 201)
    local = korva.state(UNITS, T=t, P=sized["p"], properties=["Cp", "Mu", "Lambda", "Pr"])
    re = 4 * sized["m"] / (math.pi * sized["d"] * local["Mu"])
    nu = np.array([example.gnielinski(r, p) for r, p in zip(re, local["Pr"])])
    h_i = nu * local["Lambda"] / sized["d"]
    u_overall = 1 / (1 / h_i + 1 / sized["h_o"])
    dl_dt = sized["m"] * local["Cp"] * 1000 / (u_overall * math.pi * sized["d"] * (t - sized["t_c"]))
    marched = np.trapz(dl_dt, t)
    assert sized["length"] == pytest.approx(marched, rel=0.02)
    # And the duty closes over the sized area with the log-mean difference.
    assert sized["u_overall"] * sized["a_i"] * sized["dt_lm"] / 1000 == pytest.approx(sized["duty"], rel=1e-12)
