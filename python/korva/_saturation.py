"""The saturation table from the equation of state's own phase equilibrium.

Unlike korva.tables.saturation_table, which tabulates the worksheet
functions' ancillary correlations (Psat, Vf, Hg, ...), every number here comes
from solving equal pressure and equal Gibbs energy of both phases.
"""
from __future__ import annotations

from typing import TYPE_CHECKING, Any, Optional

import numpy as np

if TYPE_CHECKING:  # numpy.typing only for the checker: importing it costs every import of korva
    from numpy.typing import ArrayLike

from . import _korva
from ._properties import (
    _OUTCOME_TEXTS,
    _PROPERTIES,
    _dask_array_module,
    _refuse_beyond_memory,
    _texts,
    _through_xarray,
    _xarray_module,
)

# The same for both phases at equilibrium, so one column each; the vapour mass
# fraction is 0 and 1 by definition, so none.
_SHARED = ("T", "P", "Sigma")
_LEFT_OUT = ("X",)
for _name in _SHARED + _LEFT_OUT:
    if _korva.property_named(_name) is None:
        raise ImportError(f"korva: the property list has no {_name!r}, which korva.saturation names")
_PHASE_INDICES = [k for k, p in enumerate(_PROPERTIES) if p.name not in _SHARED + _LEFT_OUT]
_T, _P, _H, _SIGMA = (_korva.property_named(name) for name in ("T", "P", "H", "Sigma"))
# The table's keys, in order.
_KEYS = ["T", "P", "latent_heat", "Sigma"] + [f"{_PROPERTIES[k].name}_{phase}" for k in _PHASE_INDICES
                                               for phase in ("liquid", "vapour")] + ["status"]
# The bytes a row needs beside its input: every property of both phases, the status code and its entry,
# the latent heat, and the input and unit code as contiguous float64 and int64 copies.
_ROW_BYTES = 2 * 8 * len(_PROPERTIES) + 1 + 8 + 8 + 2 * 8


def saturation(units: ArrayLike, *, T: Optional[ArrayLike] = None,  # noqa: N803
               P: Optional[ArrayLike] = None) -> "dict[str, Any]":  # noqa: N803 (the property list's letters)
    """Both saturated phases at each temperature or pressure, from the equation's own equilibrium.

        korva.saturation(korva.DEGC_BAR_KJ, T=np.arange(-20.0, 101.0, 10.0))
        korva.saturation(1, P=10.0)["latent_heat"]

    Give exactly one of `T` (saturation temperature) or `P` (saturation
    pressure), a number or an array, in the units of the unit code `units`
    (which may be an array that broadcasts with it).

    Returns a dict of equal-shape entries (floats for scalar arguments), in
    the unit system's units:

    - "T", "P": the equilibrium's temperature and pressure;
    - "latent_heat": the enthalpy of vaporisation, H_vapour - H_liquid;
    - "Sigma": the surface tension;
    - "<name>_liquid" and "<name>_vapour" for every other property of
      korva.properties() but X (D_liquid, H_vapour, Cp_liquid, Mu_vapour,
      ...), each the property function's number at the saturated phase;
    - "status": "ok", or why a row has no numbers (korva.OUTCOMES' sentence):
      the equilibrium exists from the triple point up to the equation's own
      critical point (korva.constants().T_critical_equation), a little above
      the published one.

    With an xarray DataArray, each entry is a DataArray with its
    coordinates. Each row takes about {row_bytes} bytes; a call that would
    need more memory than this process can still use is refused with a
    MemoryError before anything is allocated.

    pandas.DataFrame(korva.saturation(...)) is the table; for one scalar
    temperature or pressure, pandas.DataFrame([korva.saturation(...)]).
    """
    if (T is None) == (P is None):
        raise TypeError("saturation(): give exactly one of T= or P=, e.g. saturation(units, T=25.0)")
    by_pressure = T is None
    given = P if by_pressure else T
    if _dask_array_module(given, units) is not None:
        raise TypeError("saturation(): Dask arrays are not taken; compute the temperatures or pressures first, "
                        "or map this function over the blocks")
    xr = _xarray_module(given, units)
    if xr is not None:
        def compute(given, units):
            return saturation(units, **{"P" if by_pressure else "T": given})

        return _through_xarray(xr, compute, _KEYS, given, units)
    rows = int(np.prod(np.broadcast_shapes(np.shape(given), np.shape(units))))
    _refuse_beyond_memory("saturation", rows, "row", _ROW_BYTES, "give the temperatures or pressures in parts")
    given, codes = np.broadcast_arrays(np.asarray(given), np.asarray(units))
    liquid, vapour, statuses = _korva.solve_saturations("saturation", by_pressure, given, codes)
    table = {"T": liquid[_T], "P": liquid[_P], "latent_heat": vapour[_H] - liquid[_H], "Sigma": liquid[_SIGMA]}
    for index in _PHASE_INDICES:
        name = _PROPERTIES[index].name
        table[f"{name}_liquid"] = liquid[index]
        table[f"{name}_vapour"] = vapour[index]
    table["status"] = _texts(_OUTCOME_TEXTS, statuses)
    return table


if saturation.__doc__:
    saturation.__doc__ = saturation.__doc__.replace("{row_bytes}", str(_ROW_BYTES))
