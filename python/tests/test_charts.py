"""The charts: every point is a property function's answer, the lines run unbroken through the
critical region, the dome closes at the equation's critical point, and every label sits on the
line it names, reads as a plain number and is told apart from the line by a gap."""
import functools
import re
import subprocess
import sys

import numpy as np
import pytest
from matplotlib.backends.backend_agg import FigureCanvasAgg
from matplotlib.path import Path

import korva

charts = pytest.importorskip("korva.charts", reason="korva.charts needs python3-matplotlib")

UNITS = range(8)
LABELLED = ("quality", "isotherm", "isentrope", "isobar", "isenthalp")
# The published critical point (K, kPa) and range of the equation (K).
T_C_K, P_C_KPA = 441.81, 1869.0
T_RANGE_K = (165.0, 500.0)


@functools.lru_cache(maxsize=None)
def drawn(kind, units):
    return (charts.ph_chart if kind == "ph" else charts.ts_chart)(units)


@pytest.fixture(scope="module", params=[(kind, u) for kind in ("ph", "ts") for u in UNITS],
                ids=lambda param: f"{param[0]}{param[1]}")
def chart(request):
    return drawn(*request.param)


def lines(chart, kind):
    found = [line for line in chart.lines if line.kind == kind]
    assert found, f"no {kind} drawn"
    return found


def is_ph(chart):
    return chart.axes.get_yscale() == "log"


def test_points_are_the_property_functions_answers(chart):
    check_points(chart)


def check_points(chart):
    u = chart.units
    x_of, y_name = (korva.HOf, "P") if is_ph(chart) else (korva.SOf, "T")
    y_of = getattr(korva, f"{y_name}Of")
    for kind, x in (("saturated liquid", 0.0), ("saturated vapour", 1.0)):
        for line in lines(chart, kind) + ([] if x else lines(chart, "quality")):
            quality = x if line.kind != "quality" else line.value
            # The last point is the critical point, which closes the dome (tested below).
            t = line.sweep[:-1]
            assert np.array_equal(line.x[:-1], x_of("TX", t, quality, u)), line.label
            assert np.array_equal(line.y[:-1], y_of("TX", t, quality, u)), line.label
    if is_ph(chart):
        for line in lines(chart, "isotherm"):
            t, p = line.value, line.y
            p_sat = korva.POf("TX", t, 0.0, u)
            level = p == p_sat
            assert np.array_equal(line.x[~level], korva.HOf("TP", t, p[~level], u)), line.label
            # Below the critical temperature the level across the dome, between the saturated states.
            crosses = p[0] < p_sat < p[-1]
            assert np.count_nonzero(level) == (2 if crosses else 0), line.label
            if crosses:
                assert sorted(line.x[level]) == sorted(korva.HOf("TX", t, [0.0, 1.0], u)), line.label
        for line in lines(chart, "isentrope"):
            shown = ~np.isnan(line.x)
            assert np.array_equal(line.x[shown], korva.HOf("PS", line.y[shown], line.value, u)), line.label
    else:
        for line in lines(chart, "isobar"):
            p, t = line.value, line.y
            t_sat = korva.TOf("PX", p, 0.0, u)
            level = t == t_sat
            assert np.array_equal(line.x[~level], korva.SOf("TP", t[~level], p, u)), line.label
            crosses = t[0] < t_sat < t[-1]
            assert np.count_nonzero(level) == (2 if crosses else 0), line.label
            if crosses:
                assert sorted(line.x[level]) == sorted(korva.SOf("PX", p, [0.0, 1.0], u)), line.label
        for line in lines(chart, "isenthalp"):
            shown = ~np.isnan(line.x)
            p = line.sweep[shown]
            assert np.array_equal(line.x[shown], korva.SOf("PH", p, line.value, u)), line.label
            assert np.array_equal(line.y[shown], korva.TOf("PH", p, line.value, u)), line.label
    for line in chart.lines:
        assert np.array_equal(line.artist.get_xdata(), line.x, equal_nan=True)
        assert np.array_equal(line.artist.get_ydata(), line.y + (chart.pressure_offset if is_ph(chart) else 0.0),
                              equal_nan=True)


def temperature_k(chart, line):
    """The temperature of each point of the line, in K."""
    u = chart.units
    if line.kind == "isotherm":
        t = np.full(line.y.size, line.value)
    elif line.kind == "isentrope":
        t = korva.TOf("PS", line.y, line.value, u)
    elif line.kind == "isenthalp":
        t = korva.TOf("PH", line.sweep, line.value, u)
    elif is_ph(chart):
        t = line.sweep
    else:
        t = line.y
    return charts.Scales(u).temperature_to_k(t)


def pixels(chart, line):
    return chart.axes.transData.transform(np.column_stack([line.artist.get_xdata(), line.artist.get_ydata()]))


def test_lines_are_unbroken_and_end_only_at_the_range(chart):
    check_unbroken(chart)


def check_unbroken(chart):
    # Each line is drawn as one piece: no point left out between two drawn
    # ones (the critical region included), and no jump between neighbours
    # but the level across the dome. Points are left out only beyond the
    # equation's temperatures and, for the lines of constant enthalpy, where
    # they would lie in the compressed liquid or above the critical pressure.
    view = chart.axes.get_window_extent()
    for line in chart.lines:
        drawn_points = np.flatnonzero(~np.isnan(line.x))
        assert drawn_points.size >= 10, line.label
        first, last = drawn_points[0], drawn_points[-1]
        assert drawn_points.size == last - first + 1, f"{line.label}: a gap within the line"
        left_out = np.ones(line.x.size, dtype=bool)
        left_out[first:last + 1] = False
        if left_out.any():
            assert line.kind in ("isentrope", "isenthalp"), line.label
            t_k = temperature_k(chart, line)[left_out]
            outside = ~((t_k >= T_RANGE_K[0] - 1e-9) & (t_k <= T_RANGE_K[1] + 1e-9))
            if line.kind == "isenthalp":
                outside |= ~(line.value >= korva.HOf("PX", line.sweep[left_out], 0.0, chart.units))
            assert outside.all(), f"{line.label}: left out at {t_k[~outside][:3]} K"
        p = pixels(chart, line)[first:last + 1]
        step = np.hypot(*np.diff(p, axis=0).T)
        in_view = ((p[:-1, 0] > view.x0) & (p[:-1, 0] < view.x1) & (p[:-1, 1] > view.y0) & (p[:-1, 1] < view.y1))
        level = np.diff(line.y[first:last + 1]) == 0
        assert (step[in_view & ~level] < 4.0).all(), f"{line.label}: a jump of {step[in_view & ~level].max():.1f} px"


@pytest.mark.parametrize("units", [7, 1])
def test_lines_run_through_the_critical_point(units):
    # Isotherms and isobars just above, at and below the critical point, and
    # an isentrope and a line of constant enthalpy through it: finite at every
    # point within the range and each point the property function's answer.
    scales = charts.Scales(units)
    t = [float(scales.temperature_from_k(k)) for k in (441.0, T_C_K, 441.82, 443.0)]
    p = [float(scales.pressure_from_kpa(k)) for k in (1860.0, P_C_KPA, 1869.03, 1880.0)]
    s_c = float(korva.SOf("TP", t[1], p[1], units))
    h_c = float(korva.HOf("TP", t[1], p[1], units))
    around = dict(temperature_range=tuple(scales.temperature_from_k([400.0, 480.0])),
                  pressure_range=tuple(scales.pressure_from_kpa([1000.0, 3000.0])))
    ph = charts.ph_chart(units, isotherms=t, isentropes=[s_c], **around)
    ts = charts.ts_chart(units, isobars=p, isenthalps=[h_c], **around)
    # (The line of constant enthalpy stops at the critical pressure, by design.)
    for line in lines(ph, "isotherm") + lines(ts, "isobar") + lines(ph, "isentrope"):
        assert np.isfinite(line.x).all(), line.label
    for chart in (ph, ts):
        check_points(chart)
        check_unbroken(chart)


def test_dome_closes_at_the_critical_point(chart):
    scales = charts.Scales(chart.units)
    liquid, vapour = lines(chart, "saturated liquid")[0], lines(chart, "saturated vapour")[0]
    top = chart.critical_point
    assert (liquid.x[-1], liquid.y[-1]) == (vapour.x[-1], vapour.y[-1]) == top
    for line in lines(chart, "quality"):
        assert (line.x[-1], line.y[-1]) == top
    # Below the top the vapour lies to the right of the liquid, and the top
    # lies between the last two saturated states.
    for side in (liquid, vapour):
        assert np.isfinite(side.x).all()
    at = np.intersect1d(liquid.sweep[:-1], vapour.sweep[:-1])
    x_of = korva.HOf if is_ph(chart) else korva.SOf
    assert (x_of("TX", at, 1.0, chart.units) > x_of("TX", at, 0.0, chart.units)).all()
    assert liquid.x[-2] < top[0] < vapour.x[-2]
    # The published critical point: the equation's own lies within 0.1 mK and 0.05 kPa of it.
    if is_ph(chart):
        t_k = scales.temperature_to_k(liquid.sweep[-1])
        p_kpa = scales.pressure_to_kpa(top[1])
    else:
        t_k = scales.temperature_to_k(top[1])
        p_kpa = scales.pressure_to_kpa(korva.POf("TX", liquid.sweep[-2], 0.0, chart.units))
    assert abs(t_k - T_C_K) < 1e-4 and abs(p_kpa - P_C_KPA) < 0.05


def labels(chart):
    """The Text written on each labelled line, by line."""
    texts = {text.get_text(): text for text in chart.axes.texts}
    return [(line, texts.get(line.label)) for line in chart.lines if line.kind in LABELLED]


def distance_to_polyline(point, p):
    a, b = p[:-1], p[1:]
    ab = b - a
    length2 = (ab ** 2).sum(axis=1)
    with np.errstate(invalid="ignore", divide="ignore"):
        t = np.clip(((point - a) * ab).sum(axis=1) / length2, 0.0, 1.0)
    nearest = a + t[:, None] * ab
    d = np.hypot(*(nearest - point).T)
    k = int(np.nanargmin(d))
    return d[k], np.degrees(np.arctan2(ab[k, 1], ab[k, 0]))


def test_labels_name_their_lines_plainly(chart):
    texts = [line.label for line, _ in labels(chart)]
    assert len(texts) == len(set(texts)), sorted(texts)
    for line, text in labels(chart):
        assert text is not None, f"{line.label} not written on the chart"
        label = text.get_text()
        # A plain number with a real minus sign: no exponent, no hyphen.
        assert not re.search(r"\de|e[-+]|-", label), label
        number = float(re.search(r"[−\d.]+", label).group().replace("−", "-"))
        assert number == pytest.approx(line.value, rel=1e-9, abs=1e-12), label
        assert ("\N{MINUS SIGN}" in label) == (line.value < 0), label


def test_each_label_sits_on_its_line_turned_with_it(chart):
    canvas = FigureCanvasAgg(chart.figure)
    canvas.draw()
    image = np.asarray(canvas.buffer_rgba())[::-1, :, :3].astype(int)  # row 0 at the bottom
    boxes = []
    for line, text in labels(chart):
        anchor = chart.axes.transData.transform(text.get_position())
        distance, direction = distance_to_polyline(anchor, pixels(chart, line))
        assert distance < 1.0, f"{line.label}: {distance:.1f} px off its line"
        turn = (text.get_rotation() - direction) % 180.0
        assert min(turn, 180.0 - turn) < 10.0, f"{line.label}: turned {turn:.0f}° against its line"
        box = text.get_bbox_patch()
        corners = box.get_transform().transform(box.get_path().vertices)
        boxes.append((line.label, Path(corners)))
        # Along the line, just inside both ends of the box: white, so the line
        # stops short of the text and a minus sign cannot read as its end.
        along = np.array([np.cos(np.radians(text.get_rotation())), np.sin(np.radians(text.get_rotation()))])
        reach = np.abs((corners - anchor) @ along).max()
        for end in (-1, 1):
            x, y = np.round(anchor + end * (reach - 2.5) * along).astype(int)
            assert (image[y, x] > 235).all(), f"{line.label}: the line runs into the label at its {end:+d} end"
    for k, (name, box) in enumerate(boxes):
        for other, other_box in boxes[k + 1:]:
            assert not box.intersects_path(other_box, filled=True), f"{name} overlaps {other}"


def test_minus_signs_are_kept_apart_from_their_lines():
    # The isotherms at -50 °C and 50 °C both show, each with its own text;
    # the minus sign is the Unicode one, which no line continues.
    chart = charts.ph_chart(1, isotherms=[-50.0, 50.0])
    written = [text.get_text() for line, text in labels(chart) if line.kind == "isotherm"]
    assert written == ["\N{MINUS SIGN}50 °C", "50 °C"]


def test_isentropes_agree_with_the_specific_volume():
    # Along an isentrope dh = v dp: the drawn enthalpy rise between widely spaced
    # vapour points is the integral of VOf("TP"), by Simpson's rule (K, kPa,
    # kJ/kg, m³/kg).
    chart = drawn("ph", 7)
    checked = 0
    for line in lines(chart, "isentrope"):
        shown = np.flatnonzero(~np.isnan(line.x))
        for a, b in zip(shown[:-40:40], shown[40::40]):
            p = np.array([line.y[a], np.sqrt(line.y[a] * line.y[b]), line.y[b]])
            t = korva.TOf("PS", p, line.value, 7)
            if (p > 1000).any() or (t < korva.TOf("PX", p, 0.0, 7) + 2).any():
                continue  # mixtures and dense states: the identity needs single-phase vapour
            v = korva.VOf("TP", t, p, 7)
            # In ln p, where v p is nearly the constant R T.
            integral = np.log(p[2] / p[0]) / 6 * (v[0] * p[0] + 4 * v[1] * p[1] + v[2] * p[2])
            assert line.x[b] - line.x[a] == pytest.approx(integral, rel=0.01), (line.label, p)
            checked += 1
    assert checked > 20


@pytest.mark.parametrize("units", UNITS)
def test_isobars_rise_in_entropy_with_temperature(units):
    # ds = cp dT / T at constant pressure: entropy rises along each branch of
    # an isobar and across the level at saturation.
    for line in lines(drawn("ts", units), "isobar"):
        assert (np.diff(line.x) >= 0).all() and (np.diff(line.y) >= 0).all(), line.label


@pytest.mark.parametrize("units, words", [
    (0, ["Btu/lb", "psia", "°F"]),
    (1, ["kJ/kg", "bar", "°C"]),
    (2, ["Btu/lb", "psig + 14.696", "°F"]),
    (6, ["kcal/kg", "kgf/cm²", "°C"]),
    (7, ["kJ/kg", "kPa", "K"]),
])
def test_axis_labels_name_the_unit_system(units, words):
    ph, ts = drawn("ph", units), drawn("ts", units)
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
    with pytest.raises(ValueError, match="between 0 and 1"):
        charts.ts_chart(1, qualities=[1.5])
    # A line with no state in the chart's ranges is refused, not drawn blank.
    with pytest.raises(ValueError, match="isotherm −150 °C: no state on it lies within"):
        charts.ph_chart(1, isotherms=[-150.0])
    with pytest.raises(ValueError, match="isenthalp h = 1000: no state on it lies within"):
        charts.ts_chart(7, isenthalps=[1000.0])


@pytest.mark.parametrize("value, text", [
    (1e-05, "0.00001"), (-50.0, "\N{MINUS SIGN}50"), (1.0 - 14.696, "\N{MINUS SIGN}13.696"),
    (271.0755317613, "271.0755318"), (50000.0, "50000"), (0.30000000000000004, "0.3"), (0.0, "0"),
])
def test_numbers_are_written_plainly(value, text):
    assert charts.format_number(value) == text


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
    of = getattr(korva, f"{name}Of")
    for line in lines(chart, "property isobar"):
        p = line.value
        drawn_points = np.flatnonzero(np.isfinite(line.y))
        t_sat = korva.TOf("PX", p, 0.0, u)
        single = drawn_points[line.x[drawn_points] != t_sat]
        assert np.array_equal(line.y[single], of("TP", line.x[single], p, u))
        # The saturated ends of the branches, and nothing between them.
        at_sat = np.flatnonzero(line.x == t_sat)
        if at_sat.size:
            assert at_sat.size == 3 and np.isnan(line.y[at_sat[1]])
            assert line.y[at_sat[0]] == of("PX", p, 0.0, u) and line.y[at_sat[2]] == of("PX", p, 1.0, u)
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
    # Written numbers are plain too (a peak off the chart is 17900, not 1.79e+04).
    for text in chart.axes.texts:
        assert not re.search(r"\de|e[-+]", text.get_text()), text.get_text()


def test_property_chart_default_isobars_and_labels():
    chart = charts.property_chart(3, "Cp")
    assert [line.value for line in chart.lines] == [0.5, 1.0, 1.869, 2.5, 5.0]
    assert "1.869 MPa (critical)" in [line.label for line in chart.lines]
    assert chart.axes.get_ylabel() == "isobaric heat capacity Cp, kJ/(kg·K)"
    assert chart.axes.get_xlabel() == "temperature T, K"
    psia = charts.property_chart(0, "Mu")
    assert [line.value for line in psia.lines] == [72.52, 145.0, 271.0755317613, 362.6, 725.2]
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
