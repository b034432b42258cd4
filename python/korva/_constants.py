"""The fluid's constants, as the engine's own headers hold them, in any unit system."""
import collections
from typing import Any

from . import _korva


class Constant(float):
    """A constant's value (a float) with its unit symbol and what it is."""

    def __new__(cls, value, unit, description):
        constant = super().__new__(cls, value)
        constant.unit = unit
        constant.description = description
        return constant

    def __repr__(self):
        return f"Constant({float(self)!r}, unit={self.unit!r})"

    def __reduce__(self):
        return Constant, (float(self), self.unit, self.description)


# The unit codes the lists hold.
UNIT_CODES = range(len(_korva.unit_systems()))
_LAST_CODE = UNIT_CODES[-1]

_NAMES = [name for name, *_ in _korva.fluid_constants(UNIT_CODES[0])]
# Made from the list, so a type checker knows its fields only as Any.
FluidConstants: Any = collections.namedtuple("FluidConstants", _NAMES)
FluidConstants.__doc__ = """The fluid's constants in one unit system, each a `Constant` (a float with
`.unit` and `.description`): the molar mass, the critical point as
published and as the equation of state's own, the triple point, and the
equation's range (published, and as far as the engine extrapolates)."""


def constants(units: int = 7) -> Any:
    if isinstance(units, bool) or not isinstance(units, int) or units not in UNIT_CODES:
        raise ValueError(f"constants(): units must be a unit code 0-{_LAST_CODE}, not {units!r}; see korva.UnitSystem")
    return FluidConstants(*(Constant(value, unit, description)
                       for _, value, unit, description in _korva.fluid_constants(units)))


# Written here so that it names the codes the list holds.
constants.__doc__ = f"""The fluid's constants in unit system `units` (0-{_LAST_CODE}, default 7: K, kPa, kg/m3).

        c = korva.constants(korva.DEGC_BAR_KJ)
        c.T_critical, c.T_critical.unit          # 168.66 degC as published
        c.T_critical_equation                    # where the equation's own isotherm is flat

    Temperatures, pressures and densities are in the unit system's units
    (gauge pressures in the psig system); the molar mass in g/mol in every
    system. The values are read from the engine's headers, not copied.
    """
