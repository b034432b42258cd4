"""The saturation table from the equation of state's own phase equilibrium.

Unlike korva.tables.saturation_table, which tabulates the worksheet
functions' ancillary correlations (Psat, Vf, Hg, ...), every number here comes
from solving equal pressure and equal Gibbs energy of both phases.
"""
from __future__ import annotations

from typing import TYPE_CHECKING, Any, Optional, Sequence, Union

import numpy as np

if TYPE_CHECKING:  # numpy.typing only for the checker: importing it costs every import of korva
    from numpy.typing import ArrayLike

from . import _korva
from ._properties import (
    _OUTCOME_TEXTS,
    _PROPERTIES,
    _PROPERTY_NAMES,
    _dask_array_module,
    _property,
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
_H = _korva.property_named("H")
# The table's keys, in order.
_KEYS = ["T", "P", "latent_heat", "Sigma"] + [f"{_PROPERTIES[k].name}_{phase}" for k in _PHASE_INDICES
                                               for phase in ("liquid", "vapour")] + ["status"]
# The bytes a row needs beside its input: each asked property of both phases, the status code and its
# entry, the latent heat, and the input and unit code as contiguous float64 and int64 copies.
_ROW_BYTES_PER_PROPERTY = 2 * 8
_ROW_BYTES_PER_ROW = 1 + 8 + 8 + 2 * 8
_ROW_BYTES = _ROW_BYTES_PER_PROPERTY * len(_PROPERTIES) + _ROW_BYTES_PER_ROW
_LATENT_HEAT = "latent_heat"


def _asked(properties):
    """The table's keys for the asked names, in the table's order, and the property codes they need."""
    if properties is None:
        return _KEYS[:-1], list(range(len(_PROPERTIES)))
    if isinstance(properties, str):
        properties = [properties]
    names = set()
    for name in properties:
        if isinstance(name, str) and name.strip().lower() == _LATENT_HEAT:
            names.add(_LATENT_HEAT)
            continue
        index = _property("saturation", name)
        if _PROPERTIES[index].name in _LEFT_OUT:
            raise ValueError(f"saturation(): {_PROPERTIES[index].name} is 0 and 1 by definition, so the table has "
                             f"no column of it; ask for others of {_PROPERTY_NAMES} or 'latent_heat'")
        names.add(_PROPERTIES[index].name)
    keys = [key for key in _KEYS[:-1] if key in names or (key != _LATENT_HEAT and key.rsplit("_", 1)[0] in names)]
    needed = {_H} if _LATENT_HEAT in names else set()
    needed |= {_korva.property_named(name) for name in names - {_LATENT_HEAT}}
    return keys, sorted(needed)


def saturation(units: ArrayLike, *, T: Optional[ArrayLike] = None,  # noqa: N803
               P: Optional[ArrayLike] = None,  # noqa: N803 (the property list's letters)
               properties: Union[str, Sequence[str], None] = None) -> "dict[str, Any]":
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

    `properties` (a list of names or one name, any case) asks for only some
    entries, and only those are computed: a property's name gives its entry
    ("T", "Sigma") or both phases' ("Cp" gives Cp_liquid and Cp_vapour),
    "latent_heat" the latent heat; "status" always comes. The numbers are
    the bits of the full table's; the transport correlations run only when a
    transport property is asked.

    With an xarray DataArray, each entry is a DataArray with its
    coordinates. Each row takes about {row_bytes} bytes with every entry; a call that would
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
        keys, _ = _asked(properties)

        def compute(given, units):
            return saturation(units, properties=properties, **{"P" if by_pressure else "T": given})

        return _through_xarray(xr, compute, keys + ["status"], given, units)
    keys, indices = _asked(properties)
    rows = int(np.prod(np.broadcast_shapes(np.shape(given), np.shape(units))))
    _refuse_beyond_memory("saturation", rows, "row", _ROW_BYTES_PER_PROPERTY * len(indices) + _ROW_BYTES_PER_ROW,
                          "ask only the entries needed (properties=[...]), or give the temperatures or pressures "
                          "in parts")
    given, codes = np.broadcast_arrays(np.asarray(given), np.asarray(units))
    liquid, vapour, statuses = _korva.solve_saturations("saturation", by_pressure, given, codes, indices)
    row = {index: j for j, index in enumerate(indices)}
    table = {}
    for key in keys:
        if key == _LATENT_HEAT:
            table[key] = vapour[row[_H]] - liquid[row[_H]]
        elif key in _SHARED:
            table[key] = liquid[row[_korva.property_named(key)]]
        else:
            name, phase = key.rsplit("_", 1)
            table[key] = (liquid if phase == "liquid" else vapour)[row[_korva.property_named(name)]]
    table["status"] = _texts(_OUTCOME_TEXTS, statuses)
    return table


if saturation.__doc__:
    saturation.__doc__ = saturation.__doc__.replace("{row_bytes}", str(_ROW_BYTES))
