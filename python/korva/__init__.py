"""KORVA-583 Thermodynamic Properties: the worksheet functions as NumPy ufuncs.

Each of the nineteen functions takes its state values and, last, the unit
code `units`, exactly as in the workbook, and gives the same number to the
last bit::

    import korva
    korva.HofTP(25.0, 10.0, korva.DEGC_BAR_KJ)   # 25 degC, 10 bar: kJ/kg, a float
    korva.HofTP(T, 10.0, 1)                      # T an array: a float64 array

The property functions give any of 23 properties (T, P, D, V, H, S, U, G,
Cp, Cv, W, Z, X, JT, Kappa, Beta, Gamma, Mu, Nu, Lambda, Alpha, Pr, Sigma) from any
input pair (TP, TD, TV, PH, PS, TX, PX, HS, TH, TS, PD, DU, DH, DS), as a ufunc
for each, as the spreadsheet's form with the pair's code, and all at once::

    korva.CpOfPH(10.0, 250.0, 1)                 # 10 bar, 250 kJ/kg: kJ/(kg K)
    korva.CpOf("hp", 250.0, 10.0, 1)             # the same: either order, any case
    korva.PropertyOf("Cp", "P", 10.0, "H", 250.0, 1)
    korva.state(1, T=25.0, P=10.0)               # {"T": ..., "Cp": ..., "Mu": ...}
    korva.why("TP", 25.0, 10.0, 1, "X")          # why an answer is NaN

The functions are NumPy ufuncs: they broadcast, take ``out=``, and pass
Dask arrays through lazily. Large arrays are split across threads; see
:func:`set_threads`.
"""
import collections
import enum
import os
import warnings

from . import _korva
from ._properties import (
    OUTCOMES,
    PROPERTY_FUNCTIONS,
    Input,
    InputPair,
    Outcome,
    Property,
    PropertyOf,
    input_pairs,
    outcome,
    properties,
    state,
    why,
)

__version__ = _korva.__version__

Function = collections.namedtuple("Function", "name signature help arguments")
Function.__doc__ = """A worksheet function: its name, its signature, the help the function
wizard shows, and its arguments as (name, help) pairs, `units` last."""

_functions = tuple(
    Function(name, signature, help_text, arguments)
    for name, help_text, signature, arguments in _korva.function_table()
)


def functions():
    """The nineteen worksheet functions in the workbook's order, as `Function` records."""
    return list(_functions)


for _f in _functions:
    globals()[_f.name] = getattr(_korva, _f.name)

# The property functions: a ufunc for each property and input pair (CpOfPH),
# and one function per property taking the pair's code (CpOf).
_property_ufunc_names = [name for p in properties() for name in p.ufuncs]
for _name in _property_ufunc_names:
    globals()[_name] = getattr(_korva, _name)
for _f in PROPERTY_FUNCTIONS:
    globals()[_f.__name__] = _f

UnitSystem = enum.IntEnum(
    "UnitSystem", [(name, code) for code, name, _ in _korva.unit_systems()], module=__name__
)
UnitSystem.__doc__ = """The unit-system codes 0-7, named after their temperature, pressure and
energy units (the energy unit also says the volume unit: ft³/lb with Btu,
m³/kg otherwise). Any other integer code acts as K_KPA_KJ (7)."""

UNIT_SYMBOLS = {code: symbols for code, _, symbols in _korva.unit_systems()}
"""The unit symbol of each quantity in each unit system, by code."""

globals().update(UnitSystem.__members__)


def set_threads(count=None):
    """Set the number of threads a large array is split across.

    `count` is 1 to compute on the calling thread only, up to 1024, or None
    for every core this process may use (the default, unless the environment
    variable KORVA_THREADS gives a count at import). The results are the same
    for any count; arrays shorter than 2048 elements always run on one thread.
    """
    _korva.set_threads(_korva.available_cores() if count is None else count)


def get_threads():
    """The number of threads a large array is split across."""
    return _korva.get_threads()


def _threads_from_environment():
    text = os.environ.get("KORVA_THREADS", "").strip()
    if not text:
        return
    try:
        set_threads(int(text))
    except ValueError:
        warnings.warn(
            f"KORVA_THREADS={text!r} is not a whole number from 1 to 1024; "
            f"using all {_korva.available_cores()} cores. Set it to a count such as 4, or unset it.",
            RuntimeWarning,
            stacklevel=3,
        )


_threads_from_environment()

__all__ = [f.name for f in _functions] + _property_ufunc_names + [f.__name__ for f in PROPERTY_FUNCTIONS] + [
    "PropertyOf",
    "state",
    "outcome",
    "why",
    "Outcome",
    "OUTCOMES",
    "Property",
    "Input",
    "InputPair",
    "properties",
    "input_pairs",
] + list(UnitSystem.__members__) + [
    "UnitSystem",
    "UNIT_SYMBOLS",
    "Function",
    "functions",
    "set_threads",
    "get_threads",
    "__version__",
]

del _f, _name
