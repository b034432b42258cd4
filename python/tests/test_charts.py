"""The p-h and T-s charts: what is drawn is what the functions answer, finite, closed at the critical point."""
import subprocess
import sys

import numpy as np
import pytest

import korva

charts = pytest.importorskip("korva.charts", reason="korva.charts needs python3-matplotlib")

UNITS = range(8)
# Pressure at the critical point as the functions give it above the critical
# temperature, and the critical temperature, per unit code.
CRITICAL = {0: (271.0755317613, 335.588), 1: (18.69, 168.66), 7: (1869.0, 441.81)}
# The critical region of docs/accuracy.md, in K and kPa (code 7).
BOX_K, BOX_KPA = (435.0, 455.0), (1500.0, 2500.0)


@pytest.fixture(scope="module", params=UNITS)
def ph(request):
    return charts.ph_chart(request.param)


@pytest.fixture(scope="module", params=UNITS)
def ts(request):
    return charts.ts_chart(request.param)


def lines(chart, kind):
    found = [line for line in chart.lines if line.kind == kind]
    assert found, f"no {kind} drawn"
    return found


def sample(line, step=7):
    """Every step-th drawn point."""
    return np.flatnonzero(~np.isnan(line.x))[::step]


def test_ph_points_are_the_functions_answers(ph):
    u = ph.units
    for line in lines(ph, "saturated liquid") + lines(ph, "saturated vapour"):
        i = sample(line)
        h = korva.Hf if line.kind == "saturated liquid" else korva.Hg
        assert np.array_equal(line.x[i], h(line.sweep[i], u))
        assert np.array_equal(line.y[i], korva.Psat(line.sweep[i], u))
    for line in lines(ph, "isentrope"):
        i = sample(line)
        assert np.array_equal(line.x[i], korva.HofPS(line.y[i], line.value, u))
    for line in lines(ph, "isotherm"):
        i = sample(line, 3)
        p_sat = korva.Psat(line.value, u) if line.value < korva.Tsat(1e30, u) else np.nan
        single = i[line.y[i] != p_sat]
        assert np.array_equal(line.x[single], korva.HofTP(line.value, line.y[single], u))
        # Inside the dome the isotherm is the level between the saturated states.
        level = np.flatnonzero(line.y == p_sat)
        if level.size:
            assert sorted(line.x[level]) == [korva.Hf(line.value, u), korva.Hg(line.value, u)]
    for line in lines(ph, "quality"):
        i = sample(line)
        hf, hg = korva.Hf(line.sweep[i], u), korva.Hg(line.sweep[i], u)
        assert np.allclose(line.x[i], hf + line.value * (hg - hf), rtol=1e-14, atol=0)
    for line in ph.lines:
        assert np.array_equal(line.artist.get_xdata(), line.x, equal_nan=True)
        assert np.array_equal(line.artist.get_ydata(), line.y + ph.pressure_offset)


def test_ts_points_are_the_functions_answers(ts):
    u = ts.units
    for line in lines(ts, "saturated liquid") + lines(ts, "saturated vapour"):
        i = sample(line)
        s = korva.Sf if line.kind == "saturated liquid" else korva.Sg
        assert np.array_equal(line.x[i], s(line.y[i], u))
    for line in lines(ts, "isobar"):
        i = sample(line, 3)
        t_sat = korva.Tsat(line.value, u)
        single = i[line.y[i] != t_sat]
        assert np.array_equal(line.x[single], korva.SofTP(line.y[single], line.value, u))
    for line in lines(ts, "isenthalp"):
        i = sample(line, 3)
        t_sat = korva.Tsat(line.sweep[i], u)
        hf, hg = korva.Hf(t_sat, u), korva.Hg(t_sat, u)
        mixture = (hf <= line.value) & (line.value <= hg)
        assert np.array_equal(line.y[i], korva.TofPH(line.sweep[i], line.value, u))
        vapour = i[~mixture]
        assert np.array_equal(line.x[vapour], korva.SofTP(line.y[vapour], line.sweep[vapour], u))
        x = (line.value - hf[mixture]) / (hg[mixture] - hf[mixture])
        sf, sg = korva.Sf(t_sat[mixture], u), korva.Sg(t_sat[mixture], u)
        assert np.allclose(line.x[i[mixture]], sf + x * (sg - sf), rtol=1e-13, atol=0)


@pytest.mark.parametrize("draw", [charts.ph_chart, charts.ts_chart])
@pytest.mark.parametrize("units", UNITS)
def test_drawn_lines_are_finite_and_gaps_only_where_documented(draw, units):
    chart = draw(units)
    scales_k = charts.Scales(units)
    for line in chart.lines:
        assert np.isfinite(line.y).all(), f"{line.label}: non-finite {line.kind} coordinate"
        assert not np.isinf(line.x).any(), f"{line.label}: infinite point"
        assert np.count_nonzero(~np.isnan(line.x)) >= 10, f"{line.label}: hardly anything drawn"
        gap = np.isnan(line.x)
        if not gap.any():
            continue
        assert line.kind in ("isotherm", "isentrope", "isobar", "isenthalp"), f"{line.label} has gaps"
        # Each left-out point is in the critical region or outside 165-500 K, judged in K and kPa.
        if line.kind == "isotherm":
            t, p = np.full(gap.sum(), line.value), line.y[gap]
        elif line.kind == "isentrope":
            p = line.y[gap]
            t = korva.TofPS(p, line.value, units)
        elif line.kind == "isobar":
            t, p = line.y[gap], np.full(gap.sum(), line.value)
        else:
            t, p = line.y[gap], line.sweep[gap]
        t_k, p_kpa = scales_k.temperature_to_k(t), scales_k.pressure_to_kpa(p)
        in_box = (t_k >= BOX_K[0]) & (t_k <= BOX_K[1]) & (p_kpa >= BOX_KPA[0]) & (p_kpa <= BOX_KPA[1])
        outside = (t_k <= 165.0 + 1e-9) | (t_k > 500.0 + 1e-9)
        if line.kind == "isenthalp":
            # Left out where dense: above the critical pressure or compressed liquid.
            outside |= (p_kpa >= 1869.0 * (1 - 1e-12)) | (p >= korva.Psat(t, units))
        assert (in_box | outside).all(), f"{line.label}: points left out at {t_k[~(in_box | outside)][:3]} K"


@pytest.mark.parametrize("units", UNITS)
def test_dome_closes_at_the_critical_point(units):
    ph, ts = charts.ph_chart(units), charts.ts_chart(units)
    for chart in (ph, ts):
        liquid, vapour = lines(chart, "saturated liquid")[0], lines(chart, "saturated vapour")[0]
        assert (liquid.x[-1], liquid.y[-1]) == (vapour.x[-1], vapour.y[-1]) == chart.critical_point
        # Below the top the vapour lies to the right of the liquid.
        assert (vapour.x[:-1] > liquid.x[:-1]).all()
        for line in lines(chart, "quality"):
            assert line.x[-1] == chart.critical_point[0]
    if units in CRITICAL:
        p_c, t_c = CRITICAL[units]
        assert ph.critical_point[1] == pytest.approx(p_c, rel=1e-12)
        assert ts.critical_point[1] == pytest.approx(t_c, rel=1e-12)


def test_isentropes_agree_with_the_specific_volume():
    # Along an isentrope dh = v dp: the drawn enthalpy rise between widely spaced
    # vapour points is the integral of VofTP, by Simpson's rule (K, kPa, kJ/kg,
    # m³/kg).
    chart = charts.ph_chart(7)
    checked = 0
    for line in lines(chart, "isentrope"):
        drawn = np.flatnonzero(~np.isnan(line.x))
        for a, b in zip(drawn[:-16:16], drawn[16::16]):
            p = np.array([line.y[a], np.sqrt(line.y[a] * line.y[b]), line.y[b]])
            t = korva.TofPS(p, line.value, 7)
            if (p > 1000).any() or (t < korva.Tsat(p, 7) + 2).any():
                continue  # mixtures and dense states: the identity needs single-phase vapour
            v = korva.VofTP(t, p, 7)
            # In ln p, where v p is nearly the constant R T.
            integral = np.log(p[2] / p[0]) / 6 * (v[0] * p[0] + 4 * v[1] * p[1] + v[2] * p[2])
            assert line.x[b] - line.x[a] == pytest.approx(integral, rel=0.01), (line.label, p)
            checked += 1
    assert checked > 20


def test_isobars_rise_in_entropy_with_temperature(ts):
    # ds = cp dT / T at constant pressure: entropy never falls along either
    # branch of a drawn isobar. (Where a branch meets Sf or Sg, the equation of
    # state at the ancillary density may differ by the documented 1e-4.)
    for line in lines(ts, "isobar"):
        single = line.y != korva.Tsat(line.value, ts.units)
        for branch in (single & (line.y < line.y[~single].min(initial=np.inf)),
                       single & (line.y > line.y[~single].max(initial=-np.inf))):
            s = line.x[branch & ~np.isnan(line.x)]
            assert (np.diff(s) > 0).all(), line.label


@pytest.mark.parametrize("units, words", [
    (0, ["Btu/lb", "psia", "°F"]),
    (1, ["kJ/kg", "bar", "°C"]),
    (2, ["Btu/lb", "psig + 14.696", "°F"]),
    (6, ["kcal/kg", "kgf/cm²", "°C"]),
    (7, ["kJ/kg", "kPa", "K"]),
])
def test_axis_labels_name_the_unit_system(units, words):
    ph, ts = charts.ph_chart(units), charts.ts_chart(units)
    text = " ".join([ph.axes.get_xlabel(), ph.axes.get_ylabel(), ph.axes.get_title(), ts.axes.get_ylabel()])
    for word in words:
        assert word in text


def test_ranges_and_line_sets_are_the_callers():
    chart = charts.ph_chart(1, pressure_range=(0.1, 40.0), enthalpy_range=(150, 450),
                            isotherms=[25.0, 75.0], isentropes=[1.5], qualities=[0.5])
    assert [line.value for line in lines(chart, "isotherm")] == [25.0, 75.0]
    assert [line.value for line in lines(chart, "isentrope")] == [1.5]
    assert chart.axes.get_xlim() == (150, 450)
    assert chart.axes.get_ylim() == pytest.approx((0.1, 40.0))
    with pytest.raises(ValueError, match="units"):
        charts.ph_chart(9)
    with pytest.raises(ValueError, match="lower first"):
        charts.ts_chart(1, temperature_range=(100, 0))
    with pytest.raises(ValueError, match="positive absolute pressure"):
        charts.ph_chart(2, pressure_range=(-20.0, 100.0))


def run(*args):
    return subprocess.run([sys.executable, *args], capture_output=True, text=True, check=False)


def test_command_writes_png_and_svg(tmp_path):
    png, svg = tmp_path / "ph.png", tmp_path / "sub" / "ts.svg"
    done = run("-m", "korva.charts", "ph", "--units", "1", "-o", str(png))
    assert done.returncode == 0, done.stderr
    assert png.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    done = run("-m", "korva.charts", "ts", "--units", "0", "-o", str(svg), "--isobars", "1", "10", "100")
    assert done.returncode == 0, done.stderr
    assert "<svg" in svg.read_text() and "wrote" in done.stderr


@pytest.mark.parametrize("args, words", [
    (["ph", "-o", "x.pdf"], "name the file .png or .svg"),
    (["ph", "-o", "x.png", "--isobars", "1"], "--isobars belongs to another chart"),
    (["ts", "-o", "x.png", "--units", "8"], "invalid choice"),
    (["ts", "-o", "x.png", "--t-range", "50", "10"], "lower first"),
])
def test_command_refuses_bad_arguments(tmp_path, args, words):
    done = subprocess.run([sys.executable, "-m", "korva.charts", *args], capture_output=True, text=True,
                          cwd=tmp_path, check=False)
    assert done.returncode == 2 and words in done.stderr
    assert not (tmp_path / "x.png").exists()


@pytest.fixture(scope="module", params=[("Cp", 3), ("Mu", 1), ("Lambda", 0), ("Cp", 2)])
def along_isobars(request):
    name, units = request.param
    return name, charts.property_chart(units, name)


def test_property_chart_points_are_the_property_functions_answers(along_isobars):
    name, chart = along_isobars
    u = chart.units
    of_tp, of_px = getattr(korva, f"{name}_TP"), getattr(korva, f"{name}_PX")
    for line in lines(chart, "property isobar"):
        p = line.value
        drawn = np.flatnonzero(np.isfinite(line.y))
        t_sat = korva.T_PX(p, 0.0, u)
        single = drawn[line.x[drawn] != t_sat]
        assert np.array_equal(line.y[single], of_tp(line.x[single], p, u))
        # The saturated ends of the branches, and nothing between them.
        at_sat = np.flatnonzero(line.x == t_sat)
        if at_sat.size:
            assert at_sat.size == 3 and np.isnan(line.y[at_sat[1]])
            assert line.y[at_sat[0]] == of_px(p, 0.0, u) and line.y[at_sat[2]] == of_px(p, 1.0, u)
        assert np.count_nonzero(np.isnan(line.y)) == (1 if at_sat.size else 0)
        assert np.array_equal(line.artist.get_xdata(), line.x)
        assert np.array_equal(line.artist.get_ydata(), line.y, equal_nan=True)
    # The value axis holds every point more than 2 K from the critical
    # temperature; only the critical peak may run off it.
    scales = charts.Scales(u)
    low, high = chart.axes.get_ylim()
    for line in chart.lines:
        away = np.abs(scales.temperature_to_k(line.x) - scales.temperature_to_k(scales.T_critical)) > 2.0
        y = line.y[away & np.isfinite(line.y)]
        assert (y >= low).all() and (y <= high).all(), line.label
    assert chart.axes.get_yscale() == ("log" if name == "Mu" else "linear")


def test_property_chart_default_isobars_and_labels():
    chart = charts.property_chart(3, "Cp")
    assert [line.value for line in chart.lines] == [0.5, 1.0, 1.869, 2.5, 5.0]
    assert "1.869 MPa (critical)" in [line.label for line in chart.lines]
    assert chart.axes.get_ylabel() == "isobaric heat capacity Cp, kJ/(kg·K)"
    assert chart.axes.get_xlabel() == "temperature T, K"
    psia = charts.property_chart(0, "Mu")
    assert [line.value for line in psia.lines] == [72.52, 145.0, CRITICAL[0][0], 362.6, 725.2]
    assert psia.axes.get_ylabel() == "viscosity Mu, lb/(ft·h)"


def test_heat_capacity_peaks_at_the_critical_point_and_viscosity_follows_the_phases():
    # Physics the lines must show, not the code's numbers: cp along the
    # critical isobar grows without bound towards the critical temperature
    # (here beyond 20 kJ/(kg K), against about 1.3 at 5 MPa); the liquid's
    # viscosity falls as it warms, a dilute vapour's rises.
    cp = charts.property_chart(7, "Cp")
    t_c = charts.Scales(7).T_critical
    critical = next(line for line in cp.lines if line.value == 1869.0)
    peak = np.nanargmax(critical.y)
    assert abs(critical.x[peak] - t_c) < 0.05 and critical.y[peak] > 20
    assert np.nanmax(next(line for line in cp.lines if line.value == 5000.0).y) < 2
    mu = charts.property_chart(7, "Mu", isobars=[500.0])
    line = mu.lines[0]
    gap = np.flatnonzero(np.isnan(line.y))[0]
    liquid, vapour = line.y[:gap], line.y[gap + 1:]
    assert (np.diff(liquid) < 0).all() and (np.diff(vapour) > 0).all()
    assert liquid[-1] > 5 * vapour[0]


def test_property_chart_refuses_what_it_cannot_draw():
    with pytest.raises(ValueError, match="not defined along the isobar"):
        charts.property_chart(1, "Sigma")
    with pytest.raises(ValueError, match="use one of"):
        charts.property_chart(1, "Enthalpy")
    with pytest.raises(ValueError, match="above zero absolute"):
        charts.property_chart(2, "Cp", isobars=[-20.0])


def test_command_draws_a_property_chart(tmp_path):
    png = tmp_path / "mu.png"
    done = run("-m", "korva.charts", "property", "--property", "mu", "--units", "3", "-o", str(png),
               "--isobars", "0.5", "5")
    assert done.returncode == 0, done.stderr
    assert png.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    done = subprocess.run([sys.executable, "-m", "korva.charts", "property", "-o", "x.png", "--isotherms", "300"],
                          capture_output=True, text=True, cwd=tmp_path, check=False)
    assert done.returncode == 2 and "--isotherms belongs to another chart" in done.stderr
