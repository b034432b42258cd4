"""Temperature and pressure scales of a unit system, read from the functions' own answers.

The functions answer fixed limit values (the triple and critical points) for
states beyond saturation; two such points fix each affine scale, so a chart
or table can place a kelvin or kPa figure in any unit system without a second
table of conversion factors.
"""
import numpy as np

from . import _korva

# Far beyond every saturation state in every unit system.
_BEYOND = 1e30
_KELVIN_KPA = 7

# Where docs/accuracy.md says single-phase answers near the critical point can
# be off by percents: 435-455 K, 1500-2500 kPa.
CRITICAL_BOX_K = (435.0, 455.0)
CRITICAL_BOX_KPA = (1500.0, 2500.0)

# Top of the equation's published range.
T_MAX_K = 500.0
P_MAX_KPA = 50000.0


def check_units(units):
    """The unit code as an int, or a ValueError saying what is accepted."""
    if isinstance(units, bool) or not isinstance(units, (int, np.integer)) or not 0 <= units <= 7:
        raise ValueError(f"units must be one of the unit codes 0-7, got {units!r}; see korva.UnitSystem")
    return int(units)


class Scales:
    """The unit system's temperature and pressure against kelvin and kPa, and its fixed points."""

    def __init__(self, units):
        self.units = check_units(units)
        self.symbols = {code: symbols for code, _, symbols in _korva.unit_systems()}[self.units]
        u = self.units
        self.T_triple = float(_korva.Tsat(-_BEYOND, u))
        self.T_critical = float(_korva.Tsat(_BEYOND, u))
        self.P_triple = float(_korva.Psat(-_BEYOND, u))
        self.P_critical = float(_korva.Psat(_BEYOND, u))
        t_triple_k = float(_korva.Tsat(-_BEYOND, _KELVIN_KPA))
        t_critical_k = float(_korva.Tsat(_BEYOND, _KELVIN_KPA))
        p_triple_kpa = float(_korva.Psat(-_BEYOND, _KELVIN_KPA))
        p_critical_kpa = float(_korva.Psat(_BEYOND, _KELVIN_KPA))
        self._t = (t_triple_k, self.T_triple, (self.T_critical - self.T_triple) / (t_critical_k - t_triple_k))
        self._p = (p_triple_kpa, self.P_triple, (self.P_critical - self.P_triple) / (p_critical_kpa - p_triple_kpa))
        # A hair below 50 MPa: the affine scale's rounding must not carry the
        # top of a chart past the inverse functions' window, where they answer
        # a limit temperature instead of a state.
        self.P_top = float(self.pressure_from_kpa(P_MAX_KPA)) * (1.0 - 1e-12)
        # A gauge scale puts zero absolute pressure below zero; a log axis needs it added back.
        zero = self.pressure_from_kpa(0.0)
        self.absolute_offset = -zero if abs(zero) > 1e-9 * self.P_critical else 0.0

    def temperature_from_k(self, t_k):
        k0, u0, slope = self._t
        return u0 + slope * (np.asarray(t_k, dtype=float) - k0)

    def temperature_to_k(self, t):
        k0, u0, slope = self._t
        return k0 + (np.asarray(t, dtype=float) - u0) / slope

    def pressure_from_kpa(self, p_kpa):
        k0, u0, slope = self._p
        return u0 + slope * (np.asarray(p_kpa, dtype=float) - k0)

    def pressure_to_kpa(self, p):
        k0, u0, slope = self._p
        return k0 + (np.asarray(p, dtype=float) - u0) / slope

    def in_critical_box(self, t, p):
        """True where the state (in this unit system) lies in the critical region of docs/accuracy.md."""
        t_k = self.temperature_to_k(t)
        p_kpa = self.pressure_to_kpa(p)
        return ((t_k >= CRITICAL_BOX_K[0]) & (t_k <= CRITICAL_BOX_K[1])
                & (p_kpa >= CRITICAL_BOX_KPA[0]) & (p_kpa <= CRITICAL_BOX_KPA[1]))

    def unit(self, quantity):
        return self.symbols[quantity]
