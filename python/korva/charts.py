"""Charts of the fluid: pressure-enthalpy and temperature-entropy from the worksheet functions,
and any property along isobars from the property functions.

    import korva.charts
    chart = korva.charts.ph_chart(units=1)
    chart.figure.savefig("ph.png")
    for line in chart.lines: ...            # every line as drawn: kind, value, x, y
    korva.charts.property_chart(3, "Mu")    # viscosity along isobars, K and MPa

    python3 -m korva.charts ph --units 1 -o ph.png
    python3 -m korva.charts ts --units 0 -o ts.svg --isobars 1 10 100
    python3 -m korva.charts property --property Cp --units 3 -o cp.png

Every point is one call of a worksheet or property function in the chosen
unit system, so every line reads as the workbook would answer. On the p-h
and T-s charts points are left out (NaN in `Line.x`) only where
docs/accuracy.md says the nineteen functions' single-phase answers are not
to be trusted (the critical region, 435-455 K and 1500-2500 kPa) and where a
line leaves the chart's temperature range. The property functions solve the
equation of state fully, so their isobars run through the critical region.
"""
import argparse
import collections
import pathlib
import sys

import numpy as np
from matplotlib.figure import Figure
from matplotlib.ticker import MaxNLocator

from . import _korva, _properties
from ._scales import T_MAX_K, Scales

Line = collections.namedtuple("Line", "kind value label x y sweep artist")
Line.__doc__ = """One drawn line. kind: "saturated liquid", "saturated vapour", "quality",
"isotherm", "isentrope", "isobar", "isenthalp", or "property isobar" (on a
property chart: x the temperature, y the property); value: the quantity held
constant, in the chart's units (None for the saturation lines); x, y: the
points in the unit system's own values (for a p-h chart y is the pressure as
the functions take it, gauge in code 2; add `Chart.pressure_offset` for the
absolute value on the axis); NaN where a point is left out; sweep: what
the line was swept along (the temperature for the saturation and quality
lines, the pressure for isotherms, isentropes and isenthalps, the temperature
for isobars); artist: the matplotlib line."""

Chart = collections.namedtuple("Chart", "figure axes units lines critical_point pressure_offset")
Chart.__doc__ = """A drawn chart: the matplotlib figure and axes, the unit code, the Line
records, the critical point (x, y) as the saturation functions give it (None
on a property chart), and
the offset added to pressures on a logarithmic axis (14.696 for psig, else 0)."""

POINTS = 240
DEFAULT_QUALITIES = (0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9)

_STYLE = {
    "saturated liquid": dict(color="black", linewidth=1.8),
    "saturated vapour": dict(color="black", linewidth=1.8),
    "quality": dict(color="0.55", linewidth=0.6, linestyle="--"),
    "isotherm": dict(color="tab:red", linewidth=0.8),
    "isentrope": dict(color="tab:blue", linewidth=0.8),
    "isobar": dict(color="tab:green", linewidth=0.8),
    "isenthalp": dict(color="tab:orange", linewidth=0.8),
    "property isobar": dict(linewidth=1.3),
}
_LEGEND = {
    "isotherm": "isotherms", "isentrope": "isentropes", "isobar": "isobars",
    "isenthalp": "lines of constant enthalpy", "quality": "lines of constant quality x (vapour fraction)",
}


def _call(name, *args):
    return np.asarray(getattr(_korva, name)(*args), dtype=float)


def _nice(lo, hi, count):
    """Round values strictly inside (lo, hi), about `count` of them."""
    values = MaxNLocator(count, steps=[1, 2, 2.5, 5, 10]).tick_values(lo, hi)
    return [float(v) for v in values if lo < v < hi]


def _decades(lo, hi, offset, per_decade=(1,)):
    """Pressures 1, 10, 100 ... (and 2, 5 if asked) in (lo, hi], on the absolute scale, given back gauge."""
    values = []
    for exponent in range(int(np.floor(np.log10(lo + offset))) - 1, int(np.ceil(np.log10(hi + offset))) + 1):
        for mantissa in per_decade:
            absolute = float(f"{mantissa}e{exponent}")
            if lo + offset < absolute <= hi + offset:
                values.append(absolute - offset)
    return values


def _saturation_temperatures(scales, count):
    """Triple point to critical point, closer together towards the top where the dome turns."""
    t = np.linspace(0.0, 1.0, count)
    temperatures = scales.T_triple + (scales.T_critical - scales.T_triple) * (1.0 - (1.0 - t) ** 2)
    temperatures[-1] = scales.T_critical
    return temperatures


def _check_range(name, given, default, low=None):
    lo, hi = default if given is None else (float(given[0]), float(given[1]))
    if not (np.isfinite(lo) and np.isfinite(hi) and lo < hi):
        raise ValueError(f"{name} range {lo!r} to {hi!r}: give two finite numbers, the lower first")
    if low is not None and lo <= low:
        raise ValueError(f"{name} range starts at {lo!r}, at or below {low!r}: a logarithmic axis "
                         f"needs a positive absolute pressure; give a higher lower end")
    return lo, hi


def _label_line(axes, line, fraction, **text):
    """Writes the line's label on it, at the given fraction of its points visible in the axes."""
    x0, x1 = sorted(axes.get_xlim())
    y0, y1 = sorted(axes.get_ylim())
    x = line.artist.get_xdata()
    y = line.artist.get_ydata()
    inside = np.flatnonzero(np.isfinite(x) & (x > x0) & (x < x1) & (y > y0) & (y < y1))
    # A margin keeps the text off the frame.
    inside = inside[(x[inside] > x0 + 0.03 * (x1 - x0)) & (x[inside] < x1 - 0.03 * (x1 - x0))]
    if inside.size < 3:
        return
    i = inside[min(int(fraction * inside.size), inside.size - 1)]
    axes.text(x[i], y[i], line.label, fontsize=6.5, ha="center", va="center", color=line.artist.get_color(),
              bbox=dict(boxstyle="round,pad=0.1", facecolor="white", edgecolor="none", alpha=0.85),
              zorder=5, clip_on=True, **text)


def _format(value):
    return f"{value:g}"


class _Drawing:
    """The figure, the scales and the lines drawn so far."""

    def __init__(self, units, figsize):
        self.scales = Scales(units)
        self.units = self.scales.units
        self.figure = Figure(figsize=figsize, dpi=110, layout="constrained")
        self.axes = self.figure.add_subplot()
        self.lines = []

    def add(self, kind, value, label, x, y, sweep, y_offset=0.0):
        x = np.asarray(x, dtype=float)
        y = np.asarray(y, dtype=float)
        (artist,) = self.axes.plot(x, y + y_offset, **_STYLE[kind])
        line = Line(kind, value, label, x, y, np.asarray(sweep, dtype=float), artist)
        self.lines.append(line)
        return line

    def unit(self, quantity):
        return self.scales.unit(quantity)


def _dome(drawing, qualities, x_liquid, x_vapour, y_of_t, y_offset):
    """The saturation lines and the lines of constant quality, from the triple to the critical point."""
    scales = drawing.scales
    units = drawing.units
    temperatures = _saturation_temperatures(scales, POINTS)
    liquid = _call(x_liquid, temperatures, units)
    vapour = _call(x_vapour, temperatures, units)
    y = y_of_t(temperatures)
    drawing.add("saturated liquid", None, "saturated liquid", liquid, y, temperatures, y_offset)
    drawing.add("saturated vapour", None, "saturated vapour", vapour, y, temperatures, y_offset)
    for quality in qualities:
        if not 0.0 < quality < 1.0:
            raise ValueError(f"quality {quality!r}: give vapour fractions between 0 and 1")
        drawing.add("quality", quality, f"{quality:g}", liquid + quality * (vapour - liquid), y, temperatures, y_offset)
    critical = (float(liquid[-1]), float(y[-1]))
    drawing.axes.plot([critical[0]], [critical[1] + y_offset], "o", color="black", markersize=5, zorder=6)
    drawing.axes.annotate("critical point", (critical[0], critical[1] + y_offset), xytext=(8, 6),
                          textcoords="offset points", fontsize=8)
    return critical


def _pressure_grid(p_lo, p_hi, offset, count=POINTS):
    """Pressures spaced evenly on a log axis, as the functions take them (gauge in code 2)."""
    return np.geomspace(p_lo + offset, p_hi + offset, count) - offset


def _state_ranges(scales, temperature_range, pressure_range):
    """The temperature and pressure ranges of a chart: as given, checked, or by
    default the triple point to 500 K and to 50 MPa."""
    temperatures = _check_range("temperature", temperature_range,
                                (scales.T_triple, float(scales.temperature_from_k(T_MAX_K))))
    pressures = _check_range("pressure", pressure_range,
                             (scales.P_triple, scales.P_top), low=-scales.absolute_offset)
    return temperatures, pressures


def ph_chart(units=1, *, enthalpy_range=None, pressure_range=None, temperature_range=None,
             isotherms=None, isentropes=None, qualities=DEFAULT_QUALITIES, figsize=(10, 7.5)):
    """Draws the pressure-enthalpy chart in unit system `units`; returns a `Chart`.

    Ranges are (low, high) in the unit system's units. The default pressures
    run from the triple point to 50 MPa and the temperatures (the isotherms,
    and where isentropes stop) from the triple point to 500 K, the published
    range of the equation. `isotherms` (temperatures) and `isentropes`
    (entropies) replace the default line sets; `qualities` are the vapour
    fractions of the dashed lines inside the dome.
    """
    drawing = _Drawing(units, figsize)
    scales = drawing.scales
    u = drawing.units
    offset = scales.absolute_offset
    (t_lo, t_hi), (p_lo, p_hi) = _state_ranges(scales, temperature_range, pressure_range)
    h_default_lo = float(_call("Hf", t_lo, u))
    h_default_hi = float(_call("HofTP", t_hi, p_lo, u))
    margin = 0.04 * (h_default_hi - h_default_lo)
    h_lo, h_hi = _check_range("enthalpy", enthalpy_range, (h_default_lo - margin, h_default_hi + margin))
    if isotherms is None:
        isotherms = _nice(t_lo, t_hi, 9)
    if isentropes is None:
        s_lo = float(_call("Sg", t_lo, u))
        s_hi = float(_call("SofTP", t_hi, p_lo, u))
        isentropes = _nice(s_lo, s_hi, 12)

    axes = drawing.axes
    axes.set_yscale("log")
    axes.set_xlim(h_lo, h_hi)
    axes.set_ylim(p_lo + offset, p_hi + offset)
    critical = _dome(drawing, qualities, "Hf", "Hg", lambda t: _call("Psat", t, u), offset)

    pressures = _pressure_grid(p_lo, p_hi, offset)
    for t in isotherms:
        _isotherm(drawing, float(t), pressures, offset)
    for s in isentropes:
        s = float(s)
        h = _call("HofPS", pressures, s, u)
        t = _call("TofPS", pressures, s, u)
        # TofPS answers the triple-point temperature for a state it cannot reach: not a state to draw.
        hidden = scales.in_critical_box(t, pressures) | (t <= scales.T_triple) | (t < t_lo) | (t > t_hi)
        drawing.add("isentrope", s, f"s = {_format(s)}", np.where(hidden, np.nan, h), pressures, pressures, offset)

    t_unit, p_unit, h_unit = drawing.unit("temperature"), drawing.unit("pressure"), drawing.unit("specific enthalpy")
    for line in drawing.lines:
        if line.kind == "isotherm":
            _label_line(axes, line, 0.12, rotation=90)
        elif line.kind == "isentrope":
            _label_line(axes, line, 0.88)
        elif line.kind == "quality":
            _label_line(axes, line, 0.12)
    axes.set_xlabel(f"specific enthalpy h, {h_unit}")
    if offset:
        axes.set_ylabel(f"absolute pressure, {p_unit} + {offset:g}")
    else:
        axes.set_ylabel(f"pressure P, {p_unit}")
    _finish(drawing, f"Pressure-enthalpy chart (unit system {u}: {t_unit}, {p_unit}, {h_unit})")
    return Chart(drawing.figure, axes, u, drawing.lines, critical, offset)


def _isotherm(drawing, t, pressures, offset):
    """HofTP along the pressures; below the critical temperature the liquid and vapour branches
    joined by the saturated states at Psat, so the line crosses the dome level."""
    scales = drawing.scales
    u = drawing.units
    x = _call("HofTP", t, pressures, u)
    y = pressures.copy()
    saturated = np.zeros(y.size, dtype=bool)
    if t < scales.T_critical:
        p_sat = float(_call("Psat", t, u))
        if pressures[0] < p_sat < pressures[-1]:
            # The state exactly at Psat is the solver's choice of phase; the
            # saturated ends of the level come from Hf and Hg instead.
            vapour = pressures < p_sat
            liquid = pressures > p_sat
            x = np.concatenate([x[vapour], [_call("Hg", t, u), _call("Hf", t, u)], x[liquid]])
            y = np.concatenate([y[vapour], [p_sat, p_sat], y[liquid]])
            saturated = np.zeros(y.size, dtype=bool)
            saturated[np.count_nonzero(vapour):np.count_nonzero(vapour) + 2] = True
    # The saturated ends are saturation functions, which hold up to the critical point.
    hidden = scales.in_critical_box(np.full_like(y, t), y) & ~saturated
    drawing.add("isotherm", t, f"{_format(t)} {drawing.unit('temperature')}", np.where(hidden, np.nan, x), y, y, offset)


def ts_chart(units=1, *, entropy_range=None, temperature_range=None, pressure_range=None,
             isobars=None, isenthalps=None, qualities=DEFAULT_QUALITIES, figsize=(10, 7.5)):
    """Draws the temperature-entropy chart in unit system `units`; returns a `Chart`.

    Ranges are (low, high) in the unit system's units: temperatures default to
    the triple point to 500 K, pressures (where the isenthalps are sampled,
    and the default isobars) to the triple point to 50 MPa. `isobars`
    (pressures, gauge in code 2) and `isenthalps` (enthalpies) replace the
    default line sets. Lines of constant enthalpy are left out in the
    compressed liquid, where they lie on the saturated-liquid line.
    """
    drawing = _Drawing(units, figsize)
    scales = drawing.scales
    u = drawing.units
    offset = scales.absolute_offset
    (t_lo, t_hi), (p_lo, p_hi) = _state_ranges(scales, temperature_range, pressure_range)
    s_default_lo = float(_call("Sf", t_lo, u))
    s_default_hi = float(_call("SofTP", t_hi, p_lo, u))
    margin = 0.04 * (s_default_hi - s_default_lo)
    s_lo, s_hi = _check_range("entropy", entropy_range, (s_default_lo - margin, s_default_hi + margin))
    if isobars is None:
        isobars = _decades(p_lo, p_hi, offset, per_decade=(1,))
    if isenthalps is None:
        h_lo = float(_call("Hg", t_lo, u))
        h_hi = float(_call("HofTP", t_hi, p_lo, u))
        isenthalps = _nice(h_lo, h_hi, 8)

    axes = drawing.axes
    axes.set_xlim(s_lo, s_hi)
    t_margin = 0.03 * (t_hi - t_lo)
    axes.set_ylim(t_lo - t_margin, t_hi + t_margin)
    critical = _dome(drawing, qualities, "Sf", "Sg", lambda t: t, 0.0)

    for p in isobars:
        _isobar(drawing, float(p), t_lo, t_hi, offset)
    pressures = _pressure_grid(p_lo, p_hi, offset, 2 * POINTS)
    for h in isenthalps:
        _isenthalp(drawing, float(h), pressures, t_lo, t_hi)

    t_unit, p_unit, s_unit = drawing.unit("temperature"), drawing.unit("pressure"), drawing.unit("specific entropy")
    for line in drawing.lines:
        if line.kind == "isobar":
            _label_line(axes, line, 0.9)
        elif line.kind == "isenthalp":
            _label_line(axes, line, 0.5)
        elif line.kind == "quality":
            _label_line(axes, line, 0.06)
    axes.set_xlabel(f"specific entropy s, {s_unit}")
    axes.set_ylabel(f"temperature T, {t_unit}")
    _finish(drawing, f"Temperature-entropy chart (unit system {u}: {t_unit}, {p_unit}, {s_unit})")
    return Chart(drawing.figure, axes, u, drawing.lines, critical, offset)


def _clustered(a, b, count):
    """count points from a towards b, closer together near b (without b itself)."""
    t = np.linspace(0.0, 1.0, count + 1)[:-1]
    return b - (b - a) * (1.0 - t) ** 2


def _isobar(drawing, p, t_lo, t_hi, offset):
    """SofTP along the temperatures; below the critical pressure the liquid and vapour branches
    joined by the saturated states at Tsat."""
    scales = drawing.scales
    u = drawing.units
    label = f"{_format(p)} {drawing.unit('pressure')}"
    if p + offset <= 0:
        raise ValueError(f"isobar {label}: the pressure must be above zero absolute")
    t_sat = float(_call("Tsat", p, u))
    if p < scales.P_critical and t_lo < t_sat < t_hi:
        liquid = _clustered(t_lo, t_sat, POINTS // 2)
        vapour = _clustered(t_hi, t_sat, POINTS // 2)[::-1]
        t = np.concatenate([liquid, [t_sat, t_sat], vapour])
        s = np.concatenate([_call("SofTP", liquid, p, u), [_call("Sf", t_sat, u), _call("Sg", t_sat, u)],
                            _call("SofTP", vapour, p, u)])
        saturated = np.zeros(t.size, dtype=bool)
        saturated[liquid.size:liquid.size + 2] = True
    else:
        t = np.linspace(t_lo, t_hi, POINTS)
        s = _call("SofTP", t, p, u)
        saturated = np.zeros(t.size, dtype=bool)
    hidden = scales.in_critical_box(t, np.full_like(t, p)) & ~saturated
    drawing.add("isobar", p, label, np.where(hidden, np.nan, s), t, t)


def _isenthalp(drawing, h, pressures, t_lo, t_hi):
    """TofPH along the pressures, the entropy SofTP there; in the dome the mixture's entropy at the
    quality the enthalpy gives."""
    scales = drawing.scales
    u = drawing.units
    t = _call("TofPH", pressures, h, u)
    s = _call("SofTP", t, pressures, u)
    t_sat = _call("Tsat", pressures, u)
    h_f = _call("Hf", t_sat, u)
    h_g = _call("Hg", t_sat, u)
    below_critical = pressures < scales.P_critical
    two_phase = below_critical & (h >= h_f) & (h <= h_g)
    s_f = _call("Sf", t_sat, u)
    s_g = _call("Sg", t_sat, u)
    # At the critical pressure h_g - h_f is zero; those points are not two-phase.
    with np.errstate(invalid="ignore", divide="ignore"):
        s = np.where(two_phase, s_f + (h - h_f) / (h_g - h_f) * (s_g - s_f), s)
    t = np.where(two_phase, t_sat, t)
    # Above the critical pressure and in the compressed liquid the lines crowd
    # onto the saturated-liquid line and the critical region; they are left out.
    dense = ~below_critical | (~two_phase & (t < scales.T_critical) & (pressures >= _call("Psat", t, u)))
    hidden = (dense | scales.in_critical_box(t, pressures) | (t <= scales.T_triple)
              | (t < t_lo) | (t > t_hi))
    drawing.add("isenthalp", h, f"h = {_format(h)}", np.where(hidden, np.nan, s), t, pressures)


# The property chart's default isobars, in kPa; the critical pressure is added.
PROPERTY_ISOBARS_KPA = (500.0, 1000.0, 2500.0, 5000.0)
# Points packed towards the critical temperature on a supercritical isobar,
# where cp and the conductivity peak sharply: offsets in kelvins.
_NEAR_CRITICAL_K = np.geomspace(1e-3, 30.0, 60)
# Values within this many kelvins of the critical temperature do not set the value axis.
_AWAY_FROM_CRITICAL_K = 2.0


def _property_record(name):
    for record in _properties.properties():
        if record.name.lower() == str(name).lower():
            return record
    raise ValueError(f"property {name!r}: use one of {', '.join(p.name for p in _properties.properties())}")


def _ufunc(record, code):
    """The record's ufunc for the input pair `code`, as the list orders its pairs."""
    codes = [pair.code for pair in _properties.input_pairs()]
    return getattr(_korva, record.ufuncs[codes.index(code)])


def _round(value, digits=4):
    return float(f"{value:.{digits}g}")


def _property_isobar(drawing, record, p, t_lo, t_hi, label):
    """The property along p: below the engine's critical pressure the liquid and the vapour
    branches, each ending in its saturated state (the PX functions at x = 0 and 1), with a
    gap between them; above it one branch, its points packed towards the critical temperature."""
    scales = drawing.scales
    u = drawing.units
    of_tp, of_px, t_of_px = _ufunc(record, "TP"), _ufunc(record, "PX"), _ufunc(_property_record("T"), "PX")
    t_sat = float(t_of_px(p, 0.0, u))
    if np.isfinite(t_sat) and t_lo < t_sat < t_hi:
        liquid = _clustered(t_lo, t_sat, POINTS // 2)
        vapour = _clustered(t_hi, t_sat, POINTS // 2)[::-1]
        t = np.concatenate([liquid, [t_sat, t_sat, t_sat], vapour])
        y = np.concatenate([of_tp(liquid, p, u), [of_px(p, 0.0, u), np.nan, of_px(p, 1.0, u)],
                            of_tp(vapour, p, u)])
    else:
        near = np.concatenate([scales.temperature_from_k(scales.temperature_to_k(scales.T_critical) + sign * _NEAR_CRITICAL_K)
                               for sign in (-1.0, 1.0)])
        t = np.union1d(np.linspace(t_lo, t_hi, 2 * POINTS), near[(near > t_lo) & (near < t_hi)])
        y = of_tp(t, p, u)
    return drawing.add("property isobar", p, label, t, y, t)


def _property_axis(drawing, record):
    """The value axis spans the lines away from the critical temperature: cp and the conductivity
    grow without bound towards it, and a peak of 10^4 would flatten every other line. A peak cut
    off at the top is labelled with its height. The axis is logarithmic where the values are
    positive and span more than a decade."""
    axes = drawing.axes
    scales = drawing.scales
    t_c_k = scales.temperature_to_k(scales.T_critical)
    shown = []
    for line in drawing.lines:
        away = np.abs(scales.temperature_to_k(line.x) - t_c_k) > _AWAY_FROM_CRITICAL_K
        shown.append(line.y[away & np.isfinite(line.y)])
    shown = np.concatenate(shown)
    lo, hi = float(shown.min()), float(shown.max())
    if lo > 0 and hi > 10 * lo:
        axes.set_yscale("log")
        axes.set_ylim(lo / 1.25, hi * 1.25)
    else:
        span = hi - lo or abs(hi) or 1.0
        axes.set_ylim(lo - 0.05 * span, hi + 0.15 * span)
    top = axes.get_ylim()[1]
    for line in drawing.lines:
        if np.nanmax(line.y) > top:
            k = int(np.nanargmax(line.y))
            axes.annotate(f"{line.label}: peak {np.nanmax(line.y):.3g} {record.units[drawing.units]} off the chart",
                          (line.x[k], 1.0), xycoords=("data", "axes fraction"), xytext=(-6, -14),
                          textcoords="offset points", fontsize=7.5, color=line.artist.get_color(), ha="right")


def property_chart(units=1, name="Cp", *, isobars=None, temperature_range=None, figsize=(10, 7.5)):
    """Draws a property against temperature along isobars, in unit system `units`; returns a `Chart`.

    `name` is a property's key (Cp, Mu, Lambda, ...; any case). `isobars` are
    pressures in the unit system (gauge in code 2); by default 500, 1000,
    2500 and 5000 kPa in the unit system's pressure unit, rounded to four
    digits, and the critical pressure. The temperatures default to the
    triple point to 500 K. Every point is the property function's answer:
    `<name>OfTP` along the isobar, `<name>OfPX` at x = 0 and 1 for the
    saturated ends; each `Line` has x the temperatures and y the property
    (NaN for the gap at saturation). The value axis spans the lines more than
    2 K from the critical temperature; a peak there beyond it is labelled with
    its height. The axis is logarithmic where the property is positive and
    spans more than a decade.
    """
    record = _property_record(name)
    drawing = _Drawing(units, figsize)
    scales = drawing.scales
    u = drawing.units
    unit = record.units[u]
    t_lo, t_hi = _check_range("temperature", temperature_range,
                              (scales.T_triple, float(scales.temperature_from_k(T_MAX_K))))
    p_unit = drawing.unit("pressure")
    if isobars is None:
        isobars = sorted([_round(float(scales.pressure_from_kpa(p))) for p in PROPERTY_ISOBARS_KPA]
                         + [scales.P_critical])
    for p in isobars:
        p = float(p)
        if not np.isfinite(p) or p + scales.absolute_offset <= 0:
            raise ValueError(f"isobar {p!r} {p_unit}: the pressure must be a number above zero absolute")
        label = f"{_format(p)} {p_unit}" + (" (critical)" if p == scales.P_critical else "")
        line = _property_isobar(drawing, record, p, t_lo, t_hi, label)
        if np.count_nonzero(np.isfinite(line.y)) < 10:
            raise ValueError(f"{record.name} ({record.help}) is not defined along the isobar {label} "
                             f"within {t_lo:g} to {t_hi:g} {drawing.unit('temperature')}; choose a property "
                             "of single-phase states, such as Cp or Mu")

    axes = drawing.axes
    axes.set_xlim(t_lo, t_hi)
    _property_axis(drawing, record)
    axes.axvline(scales.T_critical, color="0.6", linewidth=0.8, linestyle=":")
    axes.annotate("critical temperature", (scales.T_critical, 0.0), xycoords=("data", "axes fraction"),
                  xytext=(-3, 6), textcoords="offset points", fontsize=8, color="0.4", rotation=90,
                  ha="right", va="bottom")
    t_unit = drawing.unit("temperature")
    quantity = f"{record.help} {record.name}" + (f", {unit}" if unit else "")
    axes.set_xlabel(f"temperature T, {t_unit}")
    axes.set_ylabel(quantity)
    axes.set_title(f"{record.help.capitalize()} along isobars (unit system {u}: {t_unit}, {p_unit}"
                   + (f", {unit})" if unit else ")"), fontsize=11)
    axes.grid(True, which="major", color="0.88", linewidth=0.6)
    axes.grid(True, which="minor", axis="y", color="0.94", linewidth=0.4)
    axes.legend([line.artist for line in drawing.lines], [line.label for line in drawing.lines],
                title="isobars", loc="best", fontsize=8, framealpha=0.9)
    axes.text(1.0, -0.075, f"KORVA-583 property functions {record.function} (TP; PX at saturation); "
              "a gap where the isobar crosses saturation", transform=axes.transAxes, ha="right",
              fontsize=6.5, color="0.4")
    return Chart(drawing.figure, axes, u, drawing.lines, None, scales.absolute_offset)


def _finish(drawing, title):
    axes = drawing.axes
    axes.set_title(title, fontsize=11)
    axes.grid(True, which="major", color="0.88", linewidth=0.6)
    axes.grid(True, which="minor", axis="y", color="0.94", linewidth=0.4)
    handles, labels = [], []
    for kind in ("saturated liquid", "quality", "isotherm", "isentrope", "isobar", "isenthalp"):
        line = next((line for line in drawing.lines if line.kind == kind), None)
        if line is not None:
            handles.append(line.artist)
            labels.append(_LEGEND.get(kind, "saturated liquid and vapour"))
    axes.legend(handles, labels, loc="upper left", fontsize=8, framealpha=0.9)
    axes.text(1.0, -0.075, "KORVA-583 worksheet functions; lines break where docs/accuracy.md "
              "marks the critical region", transform=axes.transAxes, ha="right", fontsize=6.5, color="0.4")


def _numbers(text):
    return [float(v) for v in text]


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m korva.charts",
        description="Draws the p-h or T-s chart of the fluid from the worksheet functions, or a property "
                    "along isobars from the property functions, as PNG or SVG.")
    parser.add_argument("chart", choices=("ph", "ts", "property"),
                        help="ph: pressure-enthalpy, ts: temperature-entropy, property: a property along isobars")
    parser.add_argument("--property", metavar="NAME",
                        help="the property of a property chart: Cp, Mu, Lambda, ... (default Cp)")
    parser.add_argument("--units", type=int, default=1, choices=range(8), metavar="N",
                        help="unit code 0-7, as in the workbook (default 1: degC, bar, kJ/kg)")
    parser.add_argument("-o", "--output", required=True, help="file to write; .png or .svg")
    parser.add_argument("--t-range", nargs=2, type=float, metavar=("LOW", "HIGH"),
                        help="temperatures (default: triple point to 500 K)")
    parser.add_argument("--p-range", nargs=2, type=float, metavar=("LOW", "HIGH"),
                        help="pressures (default: triple point to 50 MPa)")
    parser.add_argument("--h-range", nargs=2, type=float, metavar=("LOW", "HIGH"), help="enthalpy axis (ph)")
    parser.add_argument("--s-range", nargs=2, type=float, metavar=("LOW", "HIGH"), help="entropy axis (ts)")
    parser.add_argument("--isotherms", nargs="+", type=float, metavar="T", help="temperatures of the isotherms (ph)")
    parser.add_argument("--isentropes", nargs="+", type=float, metavar="S", help="entropies of the isentropes (ph)")
    parser.add_argument("--isobars", nargs="+", type=float, metavar="P",
                        help="pressures of the isobars (ts, property)")
    parser.add_argument("--isenthalps", nargs="+", type=float, metavar="H",
                        help="enthalpies of the lines of constant enthalpy (ts)")
    parser.add_argument("--qualities", nargs="*", type=float, metavar="X",
                        help="vapour fractions of the lines inside the dome (default 0.1 ... 0.9; none for none)")
    parser.add_argument("--dpi", type=int, default=110, help="resolution of a PNG (default 110)")
    args = parser.parse_args(argv)

    output = pathlib.Path(args.output)
    kind = output.suffix.lower().lstrip(".")
    if kind not in ("png", "svg"):
        parser.error(f"cannot tell the format of {output}: name the file .png or .svg")
    takes = {"ph": {"--h-range", "--p-range", "--t-range", "--isotherms", "--isentropes", "--qualities"},
             "ts": {"--s-range", "--p-range", "--t-range", "--isobars", "--isenthalps", "--qualities"},
             "property": {"--t-range", "--isobars", "--property"}}
    for option in sorted(set.union(*takes.values()) - takes[args.chart]):
        if getattr(args, option[2:].replace("-", "_")) is not None:
            parser.error(f"{option} belongs to another chart; the {args.chart} chart does not draw it")
    qualities = DEFAULT_QUALITIES if args.qualities is None else args.qualities

    print(f"korva.charts: drawing the {args.chart} chart in unit system {args.units}", file=sys.stderr, flush=True)
    try:
        if args.chart == "property":
            chart = property_chart(args.units, args.property or "Cp", isobars=args.isobars,
                                   temperature_range=args.t_range)
        elif args.chart == "ph":
            chart = ph_chart(args.units, enthalpy_range=args.h_range, pressure_range=args.p_range,
                             temperature_range=args.t_range, isotherms=args.isotherms,
                             isentropes=args.isentropes, qualities=qualities)
        else:
            chart = ts_chart(args.units, entropy_range=args.s_range, pressure_range=args.p_range,
                             temperature_range=args.t_range, isobars=args.isobars,
                             isenthalps=args.isenthalps, qualities=qualities)
    except ValueError as error:
        parser.error(str(error))
    counts = collections.Counter(line.kind for line in chart.lines)
    print("korva.charts: " + ", ".join(f"{n} {kind}" for kind, n in counts.items()), file=sys.stderr, flush=True)
    try:
        output.parent.mkdir(parents=True, exist_ok=True)
        chart.figure.savefig(output, format=kind, dpi=args.dpi)
    except OSError as error:
        sys.exit(f"korva.charts: cannot write {output}: {error.strerror}; choose a writable place with -o")
    print(f"korva.charts: wrote {output}", file=sys.stderr, flush=True)


if __name__ == "__main__":
    main()
