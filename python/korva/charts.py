"""Charts of the fluid: pressure-enthalpy and temperature-entropy, and any property along
isobars, all from the property functions (the converged equation of state).

    import korva.charts
    chart = korva.charts.ph_chart(units=1)
    chart.figure.savefig("ph.png")
    for line in chart.lines: ...            # every line as drawn: kind, value, x, y
    korva.charts.property_chart(3, "Mu")    # viscosity along isobars, K and MPa

    python3 -m korva.charts ph --units 1 -o ph.png
    python3 -m korva.charts ts --units 0 -o ts.svg --isobars 1 10 100
    python3 -m korva.charts property --property Cp --units 3 -o cp.png

Every point is one call of a property function in the chosen unit system
(korva.PropertyOf: HOf("TP"), SOf("PX"), TOf("PS"), ...). The functions
solve the equation of state fully, so the lines run through the critical
region; the saturation dome is the equation's own phase equilibrium (TX at
x = 0 and 1), closed at its critical point. Points are left out (NaN in
`Line.x`) only where a line leaves the chart's temperature range, and, for
the lines of constant enthalpy, in the compressed liquid and above the
critical pressure, where they crowd onto the saturated-liquid line.
"""
import argparse
import collections
import pathlib
import sys

import numpy as np
from matplotlib.backends.backend_agg import FigureCanvasAgg
from matplotlib.figure import Figure
from matplotlib.ticker import MaxNLocator

from ._constants import UNIT_CODES
from ._properties import PropertyOf, properties
from ._scales import T_MAX_K, Scales

Line = collections.namedtuple("Line", "kind value label x y sweep artist")
Line.__doc__ = """One drawn line. kind: "saturated liquid", "saturated vapour", "quality",
"isotherm", "isentrope", "isobar", "isenthalp", or "property isobar" (on a
property chart: x the temperature, y the property); value: the quantity held
constant, in the chart's units (None for the saturation lines); label: the
text written on the line (and in a property chart's legend); x, y: the points
in the unit system's own values (for a p-h chart y is the pressure as the
functions take it, gauge in code 2; add `Chart.pressure_offset` for the
absolute value on the axis); NaN where a point is left out; sweep: what
the line was swept along (the temperature for the saturation and quality
lines, the pressure for isotherms, isentropes and isenthalps, the temperature
for isobars); artist: the matplotlib line."""

Chart = collections.namedtuple("Chart", "figure axes units lines critical_point pressure_offset")
Chart.__doc__ = """A drawn chart: the matplotlib figure and axes, the unit code, the Line
records, the critical point (x, y) where the equation's coexistence curve
closes (None on a property chart), and the offset added to pressures on a
logarithmic axis (14.696 for psig, else 0)."""

POINTS = 240
DEFAULT_QUALITIES = (0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9)

# Points are added between neighbours drawn further apart than this, so that
# a line bending sharply (an isotherm near the critical point) is drawn, not
# cut across; each round halves the widest steps.
_STEP_PX = 2.5
_REFINE_ROUNDS = 24
# The last saturation temperatures, kelvins below Tc: the equilibrium is solved
# up to Tc, and the top two give the critical point by extrapolation.
_BELOW_CRITICAL_K = (1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7)
# Where along its visible part each kind of line is preferably labelled (0 start, 1 end of the sweep).
_LABEL_AT = {"isotherm": 0.12, "isentrope": 0.88, "isobar": 0.9, "isenthalp": 0.5, "quality": 0.1}
_LABEL_FONT = 7.0
# Padding of a label's white box, in font sizes: wide enough that a minus sign
# stands apart from the line it is written in.
_LABEL_PAD = 0.4
MINUS = "\N{MINUS SIGN}"
# Labels are turned between this angle and half a turn less: upright, and on an
# upright line read upwards (a few degrees past vertical are allowed, so that a
# line swept downwards is not read downwards by a rounding of its direction).
_UPRIGHT = np.radians(95.0)

_STYLE = {
    "saturated liquid": dict(color="black", linewidth=1.8),
    "saturated vapour": dict(color="black", linewidth=1.8),
    "quality": dict(color="0.45", linewidth=0.6, linestyle="--"),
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


def _of(name, first, a, second, b, units):
    """The property `name` of the states (first=a, second=b), as a float array."""
    return np.asarray(PropertyOf(name, first, a, second, b, units), dtype=float)


def format_number(value):
    """A plain decimal: no exponent, ten significant digits at most, and a real minus sign
    (a hyphen is short and thin enough to read as a piece of the line it is written on)."""
    # Ten digits hide the rounding of a scale (1 - 14.696 is -13.696000000000002).
    text = np.format_float_positional(float(f"{float(value):.10g}"), trim="-")
    return text.replace("-", MINUS)


def _nice(lo, hi, count):
    """Round values strictly inside (lo, hi), about `count` of them."""
    values = MaxNLocator(count, steps=[1, 2, 2.5, 5, 10]).tick_values(lo, hi)
    # The locator's steps are multiples of a float step: 0.30000000000000004 is meant as 0.3.
    return [float(f"{v:.12g}") for v in values if lo < v < hi]


def _decades(lo, hi, offset, per_decade=(1,)):
    """Pressures 1, 10, 100 ... (and 2, 5 if asked) in (lo, hi], on the absolute scale, given back gauge."""
    values = []
    for exponent in range(int(np.floor(np.log10(lo + offset))) - 1, int(np.ceil(np.log10(hi + offset))) + 1):
        for mantissa in per_decade:
            absolute = float(f"{mantissa}e{exponent}")
            if lo + offset < absolute <= hi + offset:
                values.append(float(f"{absolute - offset:.12g}"))
    return values


def _check_range(name, given, default, low=None):
    lo, hi = default if given is None else (float(given[0]), float(given[1]))
    if not (np.isfinite(lo) and np.isfinite(hi) and lo < hi):
        raise ValueError(f"{name} range {lo!r} to {hi!r}: give two finite numbers, the lower first")
    if low is not None and lo <= low:
        raise ValueError(f"{name} range starts at {lo!r}, at or below {low!r}: a logarithmic axis "
                         f"needs a positive absolute pressure; give a higher lower end")
    return lo, hi


def _check_qualities(qualities):
    for quality in qualities:
        if not 0.0 < quality < 1.0:
            raise ValueError(f"quality {quality!r}: give vapour fractions between 0 and 1")
    return [float(q) for q in qualities]


class _Drawing:
    """The figure, the scales and the lines drawn so far."""

    def __init__(self, units, figsize):
        self.scales = Scales(units)
        self.units = self.scales.units
        self.figure = Figure(figsize=figsize, dpi=110, layout="constrained")
        FigureCanvasAgg(self.figure)
        self.axes = self.figure.add_subplot()
        self.lines = []
        self.offset = 0.0

    def add(self, kind, value, label, x, y, sweep):
        x = np.asarray(x, dtype=float)
        y = np.asarray(y, dtype=float)
        (artist,) = self.axes.plot(x, y + self.offset, **_STYLE[kind])
        line = Line(kind, value, label, x, y, np.asarray(sweep, dtype=float), artist)
        self.lines.append(line)
        return line

    def unit(self, quantity):
        return self.scales.unit(quantity)

    def pixels(self, x, y):
        """Points in pixels from the axes' corner, by the axes' scales and limits alone (the figure's
        layout moves the axes, not the shape of a line in them)."""
        fraction = (self.axes.transScale + self.axes.transLimits).transform(
            np.column_stack([x, np.asarray(y, dtype=float) + self.offset]))
        return fraction * self.axes_pixels()

    def axes_pixels(self):
        """About the axes' size in pixels, before the layout settles it."""
        return 0.85 * self.figure.get_size_inches() * self.figure.dpi

    def trace(self, evaluate, sweep, midpoint):
        """evaluate(sweep) -> (x, y) along the sweep, with points added where neighbours lie more than
        _STEP_PX apart in the axes (or where one of them is left out, to find the line's end)."""
        sweep = np.asarray(sweep, dtype=float)
        x, y = evaluate(sweep)
        size = self.axes_pixels()
        for _ in range(_REFINE_ROUNDS):
            p = self.pixels(x, y)
            step = np.hypot(*np.diff(p, axis=0).T)
            shown = np.isfinite(p).all(axis=1)
            inside = shown & (p >= -0.05 * size).all(axis=1) & (p <= 1.05 * size).all(axis=1)
            near_view = inside[:-1] | inside[1:]
            split = ((step > _STEP_PX) & near_view) | (shown[:-1] != shown[1:])
            if not split.any():
                break
            at = np.flatnonzero(split)
            middle = midpoint(sweep[at], sweep[at + 1])
            mx, my = evaluate(middle)
            sweep = np.insert(sweep, at + 1, middle)
            x = np.insert(x, at + 1, mx)
            y = np.insert(y, at + 1, my)
        return sweep, x, y


def _arithmetic(a, b):
    return 0.5 * (a + b)


def _geometric(offset):
    """Midpoints of pressures on a log axis: the geometric mean of the absolute pressures."""
    return lambda a, b: np.sqrt((a + offset) * (b + offset)) - offset


def _saturation_temperatures(scales, count):
    """Triple point to just below the critical point, closer together towards the top where the
    dome turns, and ending _BELOW_CRITICAL_K below Tc."""
    t_triple_k = float(scales.temperature_to_k(scales.T_triple))
    t_critical_k = float(scales.temperature_to_k(scales.T_critical))
    t = np.linspace(0.0, 1.0, count)[:-1]
    kelvins = t_triple_k + (t_critical_k - 0.1 - t_triple_k) * (1.0 - (1.0 - t) ** 2)
    kelvins = np.concatenate([kelvins, t_critical_k - np.array((0.1,) + _BELOW_CRITICAL_K)])
    temperatures = scales.temperature_from_k(kelvins)
    # The triple point as the unit system states it, not a rounding below it.
    temperatures[0] = scales.T_triple
    return temperatures


def _critical_point(t, x_liquid, x_vapour, y):
    """Where the equation's coexistence curve closes, from the last two equilibria (at t[-2], t[-1]):
    near its critical point the curve is classical, the width squared and the mean of the two
    phases linear in T, and y (the pressure, or T itself) smooth. The engine answers the
    equilibrium up to Tc; the equation's own critical point lies some 15 µK above."""
    width2 = (x_vapour[-2:] - x_liquid[-2:]) ** 2
    t_top = t[-1] + width2[1] * (t[-1] - t[-2]) / (width2[0] - width2[1])
    along = (t_top - t[-1]) / (t[-1] - t[-2])
    mean = 0.5 * (x_liquid[-2:] + x_vapour[-2:])
    return float(t_top), float(mean[1] + along * (mean[1] - mean[0])), float(y[-1] + along * (y[-1] - y[-2]))


def _dome(drawing, qualities, x_name, y_name):
    """The saturation lines and the lines of constant quality, the equation's phase equilibrium
    (TX) from the triple point up to Tc, all ending in the critical point."""
    scales = drawing.scales
    u = drawing.units
    temperatures = _saturation_temperatures(scales, POINTS // 2)

    def along(x):
        def evaluate(t):
            return _of(x_name, "T", t, "X", x, u), _of(y_name, "T", t, "X", x, u)
        return drawing.trace(evaluate, temperatures, _arithmetic)

    t_liquid, x_liquid, y_liquid = along(0.0)
    t_vapour, x_vapour, y_vapour = along(1.0)
    top = temperatures[-2:]
    t_top, x_top, y_top = _critical_point(top, _of(x_name, "T", top, "X", 0.0, u), _of(x_name, "T", top, "X", 1.0, u),
                                          _of(y_name, "T", top, "X", 0.0, u))
    critical = (x_top, y_top)

    def closed(kind, value, label, sweep, x, y):
        drawing.add(kind, value, label, np.append(x, x_top), np.append(y, y_top), np.append(sweep, t_top))

    closed("saturated liquid", None, "saturated liquid", t_liquid, x_liquid, y_liquid)
    closed("saturated vapour", None, "saturated vapour", t_vapour, x_vapour, y_vapour)
    for quality in qualities:
        closed("quality", quality, f"x = {format_number(quality)}", *along(quality))
    drawing.axes.plot([x_top], [y_top + drawing.offset], "o", color="black", markersize=5, zorder=6)
    drawing.axes.annotate("critical point", (x_top, y_top + drawing.offset), xytext=(8, 6),
                          textcoords="offset points", fontsize=8, zorder=7,
                          bbox=dict(boxstyle="round,pad=0.15", facecolor="white", edgecolor="none"))
    return critical


def _crossing(drawing, single, ends, lo, sat, hi, grid, midpoint):
    """A line swept from lo to hi: x = single(sweep) on each side of saturation at `sat` (NaN where
    it does not cross), and at `sat` the saturated ends, ends[0] closing the side below and
    ends[1] opening the side above, so the line runs level between them. Gives sweep, x."""
    if not (np.isfinite(sat) and lo < sat < hi):
        sweep, x, _ = drawing.trace(lambda s: (single(s), s), grid(lo, hi), midpoint)
        return sweep, x
    sides = []
    for first, last, end in ((lo, sat, ends[0]), (sat, hi, ends[1])):
        def evaluate(s, end=end):
            return np.where(s == sat, end, single(s)), s
        sweep, x, _ = drawing.trace(evaluate, grid(first, last), midpoint)
        sides.append((sweep, x))
    return np.concatenate([sides[0][0], sides[1][0]]), np.concatenate([sides[0][1], sides[1][1]])


def _grid(count, geometric_offset=None):
    """count points from lo to hi, both exactly, evenly on a log axis if an offset is given."""
    def grid(lo, hi):
        if geometric_offset is None:
            points = np.linspace(lo, hi, count)
        else:
            points = np.geomspace(lo + geometric_offset, hi + geometric_offset, count) - geometric_offset
        points[0], points[-1] = lo, hi
        return points
    return grid


def _state_ranges(scales, temperature_range, pressure_range):
    """The temperature and pressure ranges of a chart: as given, checked, or by
    default the triple point to 500 K and to 50 MPa."""
    temperatures = _check_range("temperature", temperature_range,
                                (scales.T_triple, float(scales.temperature_from_k(T_MAX_K))))
    pressures = _check_range("pressure", pressure_range,
                             (scales.P_triple, scales.P_top), low=-scales.absolute_offset)
    return temperatures, pressures


def _first_number(*values):
    """The first value that is a number: a saturation state, or, at a temperature above the
    critical one, a single-phase state instead."""
    return next((float(v) for v in values if np.isfinite(v)), np.nan)


def _axis_range(letter, name, given, t_lo, t_hi, p_lo, p_hi, u):
    """The enthalpy or entropy axis: from the saturated liquid at the lowest temperature (or the
    state at the highest pressure there) to the state at the highest temperature and lowest
    pressure, with a margin of 4 % each side, unless the caller gave it."""
    low = _first_number(_of(letter, "T", t_lo, "X", 0.0, u), _of(letter, "T", t_lo, "P", p_hi, u))
    high = float(_of(letter, "T", t_hi, "P", p_lo, u))
    margin = 0.04 * (high - low)
    return _check_range(name, given, (low - margin, high + margin))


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
    qualities = _check_qualities(qualities)
    drawing = _Drawing(units, figsize)
    scales = drawing.scales
    u = drawing.units
    offset = drawing.offset = scales.absolute_offset
    (t_lo, t_hi), (p_lo, p_hi) = _state_ranges(scales, temperature_range, pressure_range)
    h_lo, h_hi = _axis_range("H", "enthalpy", enthalpy_range, t_lo, t_hi, p_lo, p_hi, u)
    named = {kind for kind, given in (("isotherm", isotherms), ("isentrope", isentropes)) if given is not None}
    if isotherms is None:
        isotherms = _nice(t_lo, t_hi, 9)
    if isentropes is None:
        s_lo = _first_number(_of("S", "T", t_lo, "X", 1.0, u), _of("S", "T", t_lo, "P", p_hi, u))
        # The gas at the top temperature a decade above the lowest pressure: an isentrope beyond
        # it would only cut the chart's corner, too short to carry its label.
        s_hi = float(_of("S", "T", t_hi, "P", 10.0 * (p_lo + offset) - offset, u))
        isentropes = _nice(s_lo, s_hi, 12)

    axes = drawing.axes
    axes.set_yscale("log")
    axes.set_xlim(h_lo, h_hi)
    axes.set_ylim(p_lo + offset, p_hi + offset)
    critical = _dome(drawing, qualities, "H", "P")

    grid = _grid(POINTS, offset)
    for t in isotherms:
        t = float(t)
        p_sat = float(_of("P", "T", t, "X", 0.0, u))
        ends = (_of("H", "T", t, "X", 1.0, u), _of("H", "T", t, "X", 0.0, u))
        sweep, h = _crossing(drawing, lambda p, t=t: _of("H", "T", t, "P", p, u), ends,
                             p_lo, p_sat, p_hi, grid, _geometric(offset))
        drawing.add("isotherm", t, f"{format_number(t)} {drawing.unit('temperature')}", h, sweep, sweep)
    for s in isentropes:
        s = float(s)

        def enthalpy(p, s=s):
            t = _of("T", "P", p, "S", s, u)
            # Outside the chart's temperatures (and NaN beyond the equation's range) the line stops.
            return np.where((t >= t_lo) & (t <= t_hi), _of("H", "P", p, "S", s, u), np.nan), p

        sweep, h, _ = drawing.trace(enthalpy, grid(p_lo, p_hi), _geometric(offset))
        drawing.add("isentrope", s, f"s = {format_number(s)}", h, sweep, sweep)
    _refuse_empty(drawing, named, t_lo, t_hi, p_lo, p_hi)

    t_unit, p_unit, h_unit = drawing.unit("temperature"), drawing.unit("pressure"), drawing.unit("specific enthalpy")
    axes.set_xlabel(f"specific enthalpy h, {h_unit}")
    if offset:
        axes.set_ylabel(f"absolute pressure, {p_unit} + {format_number(offset)}")
    else:
        axes.set_ylabel(f"pressure P, {p_unit}")
    _finish(drawing, f"Pressure-enthalpy chart (unit system {u}: {t_unit}, {p_unit}, {h_unit})")
    return Chart(drawing.figure, axes, u, drawing.lines, critical, offset)


def ts_chart(units=1, *, entropy_range=None, temperature_range=None, pressure_range=None,
             isobars=None, isenthalps=None, qualities=DEFAULT_QUALITIES, figsize=(10, 7.5)):
    """Draws the temperature-entropy chart in unit system `units`; returns a `Chart`.

    Ranges are (low, high) in the unit system's units: temperatures default to
    the triple point to 500 K, pressures (where the isenthalps are sampled,
    and the default isobars) to the triple point to 50 MPa. `isobars`
    (pressures, gauge in code 2) and `isenthalps` (enthalpies) replace the
    default line sets. Lines of constant enthalpy are left out in the
    compressed liquid and above the critical pressure, where they lie on the
    saturated-liquid line.
    """
    qualities = _check_qualities(qualities)
    drawing = _Drawing(units, figsize)
    scales = drawing.scales
    u = drawing.units
    offset = scales.absolute_offset
    (t_lo, t_hi), (p_lo, p_hi) = _state_ranges(scales, temperature_range, pressure_range)
    s_lo, s_hi = _axis_range("S", "entropy", entropy_range, t_lo, t_hi, p_lo, p_hi, u)
    named = {kind for kind, given in (("isobar", isobars), ("isenthalp", isenthalps)) if given is not None}
    if isobars is None:
        isobars = _decades(p_lo, p_hi, offset, per_decade=(1,))
    if isenthalps is None:
        h_lo = _first_number(_of("H", "T", t_lo, "X", 1.0, u), _of("H", "T", t_lo, "P", p_hi, u))
        h_hi = float(_of("H", "T", t_hi, "P", p_lo, u))
        isenthalps = _nice(h_lo, h_hi, 8)

    axes = drawing.axes
    axes.set_xlim(s_lo, s_hi)
    t_margin = 0.03 * (t_hi - t_lo)
    axes.set_ylim(t_lo - t_margin, t_hi + t_margin)
    critical = _dome(drawing, qualities, "S", "T")

    for p in isobars:
        p = float(p)
        label = f"{format_number(p)} {drawing.unit('pressure')}"
        if not p + offset > 0:
            raise ValueError(f"isobar {label}: the pressure must be above zero absolute")
        t_sat = float(_of("T", "P", p, "X", 0.0, u))
        ends = (_of("S", "P", p, "X", 0.0, u), _of("S", "P", p, "X", 1.0, u))
        sweep, s = _crossing(drawing, lambda t, p=p: _of("S", "T", t, "P", p, u), ends,
                             t_lo, t_sat, t_hi, _grid(POINTS // 2), _arithmetic)
        drawing.add("isobar", p, label, s, sweep, sweep)
    for h in isenthalps:
        _isenthalp(drawing, float(h), p_lo, p_hi, t_lo, t_hi)
    _refuse_empty(drawing, named, t_lo, t_hi, p_lo, p_hi)

    t_unit, p_unit, s_unit = drawing.unit("temperature"), drawing.unit("pressure"), drawing.unit("specific entropy")
    axes.set_xlabel(f"specific entropy s, {s_unit}")
    axes.set_ylabel(f"temperature T, {t_unit}")
    _finish(drawing, f"Temperature-entropy chart (unit system {u}: {t_unit}, {p_unit}, {s_unit})")
    return Chart(drawing.figure, axes, u, drawing.lines, critical, offset)


def _refuse_empty(drawing, named, t_lo, t_hi, p_lo, p_hi):
    """A line the caller asked for that has no point within the chart's ranges is an error, not a
    blank: say so, with the ranges."""
    for line in drawing.lines:
        if line.kind in named and not np.isfinite(line.x).any():
            raise ValueError(
                f"{line.kind} {line.label}: no state on it lies within the chart's temperatures "
                f"{format_number(t_lo)} to {format_number(t_hi)} {drawing.unit('temperature')} and pressures "
                f"{format_number(p_lo)} to {format_number(p_hi)} {drawing.unit('pressure')}; choose a value "
                "inside them, or widen the ranges")


def _isenthalp(drawing, h, p_lo, p_hi, t_lo, t_hi):
    """TOf and SOf (PH) along the pressures, the mixture inside the dome. Left out where the
    enthalpy lies below the saturated liquid's at the pressure (compressed liquid) or there is
    no saturation (above the critical pressure): there the lines crowd onto the saturated-liquid
    line and read as noise."""
    u = drawing.units
    offset = drawing.scales.absolute_offset

    def evaluate(p):
        t = _of("T", "P", p, "H", h, u)
        shown = (h >= _of("H", "P", p, "X", 0.0, u)) & (t >= t_lo) & (t <= t_hi)
        return np.where(shown, _of("S", "P", p, "H", h, u), np.nan), np.where(shown, t, np.nan)

    pressures, s, t = drawing.trace(evaluate, _grid(2 * POINTS, offset)(p_lo, p_hi), _geometric(offset))
    # Where left out, y keeps the state's temperature, so a reader of `Line.y` sees where it lay.
    t = np.where(np.isnan(s), _of("T", "P", pressures, "H", h, u), t)
    drawing.add("isenthalp", h, f"h = {format_number(h)}", s, t, pressures)


def _clustered(a, b, count):
    """count points from a towards b, closer together near b (without b itself)."""
    t = np.linspace(0.0, 1.0, count + 1)[:-1]
    return b - (b - a) * (1.0 - t) ** 2


# The property chart's default isobars, in kPa; the critical pressure is added.
PROPERTY_ISOBARS_KPA = (500.0, 1000.0, 2500.0, 5000.0)
# Points packed towards the critical temperature on a supercritical isobar,
# where cp and the conductivity peak sharply: offsets in kelvins.
_NEAR_CRITICAL_K = np.geomspace(1e-3, 30.0, 60)
# Values within this many kelvins of the critical temperature do not set the value axis.
_AWAY_FROM_CRITICAL_K = 2.0


def _property_record(name):
    for record in properties():
        if record.name.lower() == str(name).lower():
            return record
    raise ValueError(f"property {name!r}: use one of {', '.join(p.name for p in properties())}")


def _round(value, digits=4):
    return float(f"{value:.{digits}g}")


def _property_isobar(drawing, record, p, t_lo, t_hi, label):
    """The property along p: below the engine's critical pressure the liquid and the vapour
    branches, each ending in its saturated state (the PX functions at x = 0 and 1), with a
    gap between them; above it one branch, its points packed towards the critical temperature."""
    scales = drawing.scales
    u = drawing.units
    name = record.name
    t_sat = float(_of("T", "P", p, "X", 0.0, u))
    if np.isfinite(t_sat) and t_lo < t_sat < t_hi:
        liquid = _clustered(t_lo, t_sat, POINTS // 2)
        vapour = _clustered(t_hi, t_sat, POINTS // 2)[::-1]
        t = np.concatenate([liquid, [t_sat, t_sat, t_sat], vapour])
        y = np.concatenate([_of(name, "T", liquid, "P", p, u), [_of(name, "P", p, "X", 0.0, u), np.nan,
                            _of(name, "P", p, "X", 1.0, u)], _of(name, "T", vapour, "P", p, u)])
    else:
        near = np.concatenate([scales.temperature_from_k(scales.temperature_to_k(scales.T_critical) + sign * _NEAR_CRITICAL_K)
                               for sign in (-1.0, 1.0)])
        t = np.union1d(np.linspace(t_lo, t_hi, 2 * POINTS), near[(near > t_lo) & (near < t_hi)])
        y = _of(name, "T", t, "P", p, u)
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
            peak = format_number(f"{line.y[k]:.3g}")
            axes.annotate(f"{line.label}: peak {peak} {record.units[drawing.units]} off the chart",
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
        label = f"{format_number(p)} {p_unit}" + (" (critical)" if p == scales.P_critical else "")
        line = _property_isobar(drawing, record, p, t_lo, t_hi, label)
        if np.count_nonzero(np.isfinite(line.y)) < 10:
            raise ValueError(f"{record.name} ({record.help}) is not defined along the isobar {label} "
                             f"within {format_number(t_lo)} to {format_number(t_hi)} {drawing.unit('temperature')}; "
                             "choose a property "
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


_CORNERS = np.array([(-1.0, -1.0), (1.0, -1.0), (1.0, 1.0), (-1.0, 1.0)])


def _rectangle(centre, angle, half_width, half_height):
    """Corners of a rectangle rotated by angle (radians) about its centre."""
    c, s = np.cos(angle), np.sin(angle)
    local = _CORNERS * (half_width, half_height)
    return centre + local @ np.array([[c, s], [-s, c]])


def _overlap(a, b):
    """Whether two convex quadrilaterals overlap (separating axis test)."""
    if (a.max(axis=0) < b.min(axis=0)).any() or (b.max(axis=0) < a.min(axis=0)).any():
        return False
    for corners in (a, b):
        for k in range(4):
            edge = corners[(k + 1) % 4] - corners[k]
            normal = np.array([-edge[1], edge[0]])
            pa, pb = a @ normal, b @ normal
            if pa.max() < pb.min() or pb.max() < pa.min():
                return False
    return True


def _inside(points, centre, angle, half_width, half_height):
    d = points - centre
    along = d @ np.array([np.cos(angle), np.sin(angle)])
    across = d @ np.array([-np.sin(angle), np.cos(angle)])
    return (np.abs(along) < half_width) & (np.abs(across) < half_height)


def _runs(inside):
    """(start, stop) of each run of True."""
    edges = np.diff(np.concatenate([[0], inside.astype(np.int8), [0]]))
    return list(zip(np.flatnonzero(edges == 1), np.flatnonzero(edges == -1)))


def _dense(points, step=2.0):
    """The polyline with points added along each segment longer than `step` pixels, so that
    counting the points under a label counts every line it covers."""
    length = np.hypot(*np.diff(points, axis=0).T)
    pieces = [points[:1]]
    for k, segment in enumerate(length):
        count = int(segment // step) if np.isfinite(segment) else 0
        if count:
            t = np.arange(1, count + 1)[:, None] / (count + 1)
            pieces.append(points[k] + t * (points[k + 1] - points[k]))
        pieces.append(points[k + 1:k + 2])
    return np.concatenate(pieces)


def _label_lines(drawing):
    """Writes each line's label on the line: centred on a point of it, turned to the direction
    the line runs across the label's length as shown, on a white box that covers the line
    beneath (so the text reads as in a gap of the line and a minus sign cannot join it). Of the
    places where the line runs nearly straight for the label's length, the one nearest the
    kind's preferred place that overlaps no other label and covers fewest other lines. Lines
    with the fewest such places are labelled first."""
    figure, axes = drawing.figure, drawing.axes
    # The layout settles at the first draw; fixed from then, so what is placed in pixels stays put.
    figure.draw_without_rendering()
    figure.set_layout_engine("none")
    renderer = figure.canvas.get_renderer()
    frame = axes.get_window_extent(renderer)
    shown = [_dense(axes.transData.transform(np.column_stack([line.artist.get_xdata(), line.artist.get_ydata()])))
             for line in drawing.lines]
    placed = [_rectangle(np.array([(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2]), 0.0, b.width / 2, b.height / 2)
              for b in (artist.get_window_extent(renderer) for artist in axes.texts + [axes.get_legend()]
                        if artist is not None)]
    pad = _LABEL_PAD * _LABEL_FONT * figure.dpi / 72.0
    labels = []
    for k, line in enumerate(drawing.lines):
        if line.kind not in _LABEL_AT:
            continue
        text = axes.text(0.0, 0.0, line.label, fontsize=_LABEL_FONT, color=line.artist.get_color(),
                         ha="center", va="center", rotation_mode="anchor", zorder=5, clip_on=True,
                         bbox=dict(boxstyle=f"square,pad={_LABEL_PAD}", facecolor="white", edgecolor="none"))
        extent = text.get_window_extent(renderer)
        size = (extent.width / 2 + pad, extent.height / 2 + pad)
        labels.append((k, text, size, _places(shown[k], _LABEL_AT[line.kind], *size, frame)))
    # Hiding a piece of the saturation lines costs more than hiding a piece of another line.
    weights = [np.full(len(points), 10.0 if line.kind.startswith("saturated") else 1.0)
               for line, points in zip(drawing.lines, shown)]
    for k, text, size, places in sorted(labels, key=lambda label: len(label[3])):
        others = np.concatenate([points for j, points in enumerate(shown) if j != k])
        weight = np.concatenate([w for j, w in enumerate(weights) if j != k])
        # Only the points near the line's places can be covered by its label.
        reach = np.hypot(*size) + 3.0
        centres = np.array([place[1] for place in places]).reshape(-1, 2)
        near = (np.isfinite(others).all(axis=1) & (others >= centres.min(axis=0, initial=np.inf) - reach).all(axis=1)
                & (others <= centres.max(axis=0, initial=-np.inf) + reach).all(axis=1))
        best = _best_place(places, *size, placed, others[near], weight[near])
        if best is None:
            text.remove()
            continue
        centre, angle = best
        text.set_position(axes.transData.inverted().transform(centre))
        text.set_rotation(np.degrees(angle))
        placed.append(_rectangle(centre, angle, *size))


def _places(points, prefer, half_width, half_height, frame):
    """(distance from the preferred place, centre, angle) in pixels for a label on the polyline
    `points`, every 3 pixels along it where it runs nearly straight for the label's length and
    the label's box lies within the frame; nearest the preferred place first."""
    inside = ((points[:, 0] > frame.x0) & (points[:, 0] < frame.x1)
              & (points[:, 1] > frame.y0) & (points[:, 1] < frame.y1))
    runs = _runs(inside)
    total = sum(stop - start for start, stop in runs)
    places = []
    seen = 0
    for start, stop in runs:
        run = points[start:stop]
        arc = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(run, axis=0).T))])
        at = np.arange(half_width, arc[-1] - half_width, 3.0)
        centres = np.column_stack([np.interp(at, arc, run[:, 0]), np.interp(at, arc, run[:, 1])])
        directions = (np.column_stack([np.interp(at + half_width, arc, run[:, 0]),
                                       np.interp(at + half_width, arc, run[:, 1])])
                      - np.column_stack([np.interp(at - half_width, arc, run[:, 0]),
                                         np.interp(at - half_width, arc, run[:, 1])]))
        angles = np.arctan2(directions[:, 1], directions[:, 0])
        # Upright text, and on an upright line read upwards whichever way it was swept.
        angles = np.where(angles > _UPRIGHT, angles - np.pi,
                          np.where(angles < _UPRIGHT - np.pi, angles + np.pi, angles))
        first = np.searchsorted(arc, at - half_width, side="right")
        last = np.searchsorted(arc, at + half_width, side="left")
        for centre, angle, i, j, s in zip(centres, angles, first, last, at):
            # The line must stay within the box for the label's length, or it would run out
            # beside the text and the label would sit on a bend.
            across = (run[i:j] - centre) @ np.array([-np.sin(angle), np.cos(angle)])
            if np.abs(across).max(initial=0.0) > 0.5 * half_height:
                continue
            box = _rectangle(centre, angle, half_width, half_height)
            if not ((box[:, 0] > frame.x0) & (box[:, 0] < frame.x1)
                    & (box[:, 1] > frame.y0) & (box[:, 1] < frame.y1)).all():
                continue
            places.append((abs((seen + np.searchsorted(arc, s)) / total - prefer), centre, angle))
        seen += stop - start
    return sorted(places, key=lambda place: place[0])


def _best_place(places, half_width, half_height, placed, others, weights):
    """Of the places, the (centre, angle) whose box overlaps no placed box, by fewest points of
    other lines covered (weighted) and then nearness to the preferred place; None where every
    place overlaps."""
    best = None
    for distance, centre, angle in places:
        box = _rectangle(centre, angle, half_width, half_height)
        if any(_overlap(box, other) for other in placed):
            continue
        # A few pixels more than the box: a thick line passing just beside it looks covered too.
        covered = weights[_inside(others, centre, angle, half_width + 3.0, half_height + 3.0)].sum()
        score = covered + 20.0 * distance
        if best is None or score < best[0]:
            best = (score, centre, angle)
        if covered == 0:
            break
    return None if best is None else best[1:]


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
    axes.text(1.0, -0.075, "KORVA-583 property functions: the equation of state solved at every point, "
              "the dome its own phase equilibrium", transform=axes.transAxes, ha="right", fontsize=6.5, color="0.4")
    _label_lines(drawing)


def _numbers(text):
    return [float(v) for v in text]


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m korva.charts",
        description="Draws the p-h or T-s chart of the fluid, or a property along isobars, from the "
                    "property functions, as PNG or SVG.")
    parser.add_argument("chart", choices=("ph", "ts", "property"),
                        help="ph: pressure-enthalpy, ts: temperature-entropy, property: a property along isobars")
    parser.add_argument("--property", metavar="NAME",
                        help="the property of a property chart: Cp, Mu, Lambda, ... (default Cp)")
    parser.add_argument("--units", type=int, default=1, choices=UNIT_CODES, metavar="N",
                        help=f"unit code 0-{UNIT_CODES[-1]}, as in the workbook (default 1: degC, bar, kJ/kg)")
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
