"""Temperature and pressure scales of a unit system, from the fluid's constants.

The constants' triple and critical points in a unit system and in kelvin and
kPa fix each affine scale, so a chart or table can place a kelvin or kPa
figure in any unit system without a second table of conversion factors.
"""
import numpy as np

from . import _korva
from ._constants import UNIT_CODES, constants

# The engine's own units: K, kPa, kJ/kg.
_KELVIN_KPA = next(code for code, name, _ in _korva.unit_systems() if name == "K_KPA_KJ")
_IN_KELVIN_KPA = constants(_KELVIN_KPA)

# Where docs/accuracy.md says single-phase answers near the critical point can
# be off by percents: 435-455 K, 1500-2500 kPa.
CRITICAL_BOX_K = (435.0, 455.0)
CRITICAL_BOX_KPA = (1500.0, 2500.0)

# Top of the equation's published range, and of every state's pressure.
T_MAX_K = float(_IN_KELVIN_KPA.T_max_published)
P_MAX_KPA = float(_IN_KELVIN_KPA.P_max)


def check_units(units):
    """The unit code as an int, or a ValueError saying what is accepted."""
    if isinstance(units, bool) or not isinstance(units, (int, np.integer)) or units not in UNIT_CODES:
        raise ValueError(f"units must be one of the unit codes 0-{UNIT_CODES[-1]}, got {units!r}; see korva.UnitSystem")
    return int(units)


class Scales:
    """The unit system's temperature and pressure against kelvin and kPa, and its fixed points."""

    def __init__(self, units):
        self.units = check_units(units)
        self.symbols = {code: symbols for code, _, symbols in _korva.unit_systems()}[self.units]
        c, k = constants(self.units), _IN_KELVIN_KPA
        self.T_triple, self.T_critical = float(c.T_triple), float(c.T_critical)
        self.P_triple, self.P_critical = float(c.P_triple), float(c.P_critical)
        t_triple_k, t_critical_k = float(k.T_triple), float(k.T_critical)
        p_triple_kpa, p_critical_kpa = float(k.P_triple), float(k.P_critical)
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
