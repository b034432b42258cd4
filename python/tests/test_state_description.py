"""korva.state says what each state is: its phase and its status, beside the numbers, as one table."""
import numpy as np
import pandas
import pytest

import korva

# 10 bar: the fluid boils at about 123 °C there (Tsat), and its critical point is at 168.66 °C.
CASES = [
    # (T °C, P bar, X, phase, outcome)
    (25.0, 10.0, None, "liquid", korva.Outcome.OK),
    (150.0, 1.0, None, "vapour", korva.Outcome.OK),
    (200.0, 30.0, None, "supercritical", korva.Outcome.OK),
    (400.0, 30.0, None, "supercritical", korva.Outcome.EXTRAPOLATED),
    (25.0, None, 0.5, "two-phase", korva.Outcome.OK),
    (25.0, None, 0.0, "liquid", korva.Outcome.OK),
    (25.0, None, 1.0, "vapour", korva.Outcome.OK),
    (-150.0, 10.0, None, "none", korva.Outcome.OUTSIDE_RANGE),
    (np.nan, 10.0, None, "none", korva.Outcome.NOT_FINITE),
]


@pytest.mark.parametrize("T, P, X, phase, outcome", CASES)
def test_phase_and_status_of_each_kind_of_state(T, P, X, phase, outcome):
    pair, second = ("TP", P) if X is None else ("TX", X)
    solved = korva.state(1, **{"T": T, pair[1]: second})
    assert (solved["phase"], solved["status"]) == (phase, outcome.text)
    # The status is the state's outcome as korva.outcome_of finds it, without solving again.
    assert solved["status"] == korva.outcome_of(pair, T, second, 1).text
    if phase in ("liquid", "vapour") and X is None:
        # The side of the workbook's vapour pressure, far from it.
        assert (P > korva.Psat(T, 1)) == (phase == "liquid")


def test_arrays_of_states_are_one_table():
    T = np.array([25.0, 150.0, 200.0, -150.0, 400.0])
    P = np.array([10.0, 1.0, 30.0, 10.0, 30.0])
    solved = korva.state(1, T=T, P=P)
    assert all(np.shape(column) == (5,) for column in solved.values())
    assert list(solved["phase"]) == ["liquid", "vapour", "supercritical", "none", "supercritical"]
    assert list(solved["status"]) == [korva.OUTCOMES[code] for code in korva.outcome_of("TP", T, P, 1)]
    table = pandas.DataFrame(korva.state(1, T=T, P=P, properties=["H", "Cp"]))
    assert list(table.columns) == ["H", "Cp", "phase", "status"] and len(table) == 5
    assert table.loc[table.phase == "liquid", "H"].tolist() == [solved["H"][0]]
    saturation = pandas.DataFrame(korva.saturation(1, T=np.arange(-100.0, 161.0, 20.0)))
    assert len(saturation) == 14 and (saturation.status == korva.Outcome.OK.text).all()


def test_one_state_is_a_one_row_table_as_a_list_of_one_row():
    one = korva.state(1, T=25.0, P=10.0, properties=["H", "Cp"])
    assert isinstance(one["H"], float) and one["phase"] == "liquid"
    table = pandas.DataFrame([one])
    assert list(table.columns) == ["H", "Cp", "phase", "status"] and len(table) == 1
    assert table["H"].to_numpy().view(np.uint64)[0] == np.float64(korva.H_TP(25.0, 10.0, 1)).view(np.uint64)
    assert table.loc[0, "phase"] == "liquid" and table.loc[0, "status"] == korva.Outcome.OK.text
    saturated = pandas.DataFrame([korva.saturation(1, T=25.0)])
    assert len(saturated) == 1 and saturated.loc[0, "status"] == korva.Outcome.OK.text


def test_dask_gives_the_same_phase_and_status_lazily():
    da = pytest.importorskip("dask.array")
    T = np.linspace(-150.0, 400.0, 3000)
    lazy = korva.state(1, T=da.from_array(T, chunks=1000), P=10.0, properties=["H"])
    assert isinstance(lazy["phase"], da.Array)
    eager = korva.state(1, T=T, P=10.0, properties=["H"])
    computed = dict(zip(lazy, da.compute(*lazy.values())))
    assert list(computed["phase"]) == list(eager["phase"]) and list(computed["status"]) == list(eager["status"])


def test_the_denser_of_two_states_with_one_temperature_and_enthalpy():
    # At 300 K the compressed liquid at 10 MPa has the enthalpy of a mixture
    # with x about 0.03 too: (T, H) answers the mixture, denser=True the liquid.
    liquid = korva.state(7, T=300.0, P=10000.0)
    less_dense = korva.state(7, T=300.0, H=liquid["H"])
    denser = korva.state(7, T=300.0, H=liquid["H"], denser=True)
    assert less_dense["phase"] == "two-phase" and 0.02 < less_dense["X"] < 0.05
    assert denser["phase"] == "liquid"
    assert abs(denser["P"] / 10000.0 - 1.0) < 1e-9
    assert abs(denser["D"] / liquid["D"] - 1.0) < 1e-12
    # A vapour's (T, h) has one state: both calls answer it.
    vapour = korva.state(7, T=300.0, P=1.0)
    assert korva.state(7, T=300.0, H=vapour["H"], denser=True)["P"] == korva.state(7, T=300.0, H=vapour["H"])["P"]
    with pytest.raises(ValueError, match="denser=True is for T and H"):
        korva.state(7, T=300.0, P=1.0, denser=True)


def test_xarray_coordinates_pass_through_state_and_saturation():
    xr = pytest.importorskip("xarray")

    def same_coordinates(x, y):
        return xr.Dataset(coords=x.coords).identical(xr.Dataset(coords=y.coords))

    T = xr.DataArray([25.0, 150.0, 200.0], dims="case", coords={"case": ["a", "b", "c"]})
    P = xr.DataArray([1.0, 10.0], dims="pressure", coords={"pressure": [1.0, 10.0]})
    # The ufunc through xarray gives the dimensions and coordinates to expect.
    H = korva.H_TP(T, P, 1)
    for lazy in (False, True):
        solved = korva.state(1, T=T.chunk(2) if lazy else T, P=P, properties=["H", "Cp"])
        assert list(solved) == ["H", "Cp", "phase", "status"]
        for key, column in solved.items():
            assert isinstance(column, xr.DataArray) and column.name == key, key
            assert column.dims == H.dims and same_coordinates(column, H), key
            assert (column.chunks is not None) == lazy, key
        assert solved["H"].values.tobytes() == H.values.tobytes()
        assert solved["phase"].sel(case="b", pressure=1.0).values[()] == "vapour"
    t = xr.DataArray([-20.0, 25.0, 100.0], dims="point", coords={"point": ["x", "y", "z"]}, attrs={"units": "°C"})
    table = korva.saturation(1, T=t)
    plain = korva.saturation(1, T=t.values)
    assert list(table) == list(plain)
    for key, column in table.items():
        assert isinstance(column, xr.DataArray) and column.dims == ("point",), key
        assert same_coordinates(column, t), key
        assert list(column.values) == list(plain[key]) if key == "status" else \
            column.values.tobytes() == plain[key].tobytes(), key
