"""KORVA-583 Thermodynamic Properties: the worksheet functions as NumPy ufuncs.

Each of the worksheet functions takes its state values and, last, the unit
code `units`, exactly as in the workbook, and gives the same number to the
last bit::

    import korva
    korva.HofTP(25.0, 10.0, korva.DEGC_BAR_KJ)   # 25 degC, 10 bar: kJ/kg, a float
    korva.HofTP(T, 10.0, 1)                      # T an array: a float64 array

The property functions give any property (korva.properties()) from any
input pair (korva.input_pairs()), as a ufunc for each, as the spreadsheet's
form with the pair's code, and all at once::

    korva.Cp_PH(10.0, 250.0, 1)                  # 10 bar, 250 kJ/kg: kJ/(kg K)
    korva.CpOf("hp", 250.0, 10.0, 1)             # the same: either order, any case
    korva.PropertyOf("Cp", "P", 10.0, "H", 250.0, 1)
    korva.state(1, T=25.0, P=10.0)               # {"T": ..., "Cp": ..., "phase": ..., "status": ...}
    korva.why("TP", 25.0, 10.0, 1, "X")          # why an answer is NaN

For new work use the property functions: they solve the equation of state
until a double holds no more, and are faster. The worksheet functions (HofTP, ...) keep
the workbook's fixed solvers and bits, for checking a workbook.

Every function broadcasts like a NumPy ufunc, takes ``out=`` and its
arguments by name (``korva.HofTP(25.0, 10.0, units=1)``), and passes Dask
arrays through lazily; the ufunc itself is its ``ufunc`` attribute. Large
arrays are split across threads; see :func:`set_threads`.
"""
# Imported under private names, so that dir(korva) shows the package's own names only.
import collections as _collections
import importlib.abc as _importlib_abc
import os as _os
import sys as _sys
import warnings as _warnings
from typing import Any as _Any
from typing import Optional as _Optional

from . import _korva
from ._constants import Constant, FluidConstants, constants
from ._properties import (
    OUTCOMES,
    PHASES,
    PROPERTY_FUNCTIONS as _PROPERTY_FUNCTIONS,
    DerivativeOf,
    Input,
    InputPair,
    Outcome,
    Property,
    PropertyOf,
    derivative_code,
    int_enum as _int_enum,
    input_pairs,
    outcome_of,
    properties,
    state,
    why,
    why_derivative,
)
from ._saturation import saturation
from . import cfd
from ._ufunc_calls import ufunc_function as _ufunc_function

__version__ = _korva.__version__

Function = _collections.namedtuple("Function", "name signature help arguments")
Function.__doc__ = """A worksheet function: its name, its signature, the help the function
wizard shows, and its arguments as (name, help) pairs, `units` last."""

_functions = tuple(
    Function(name, signature, help_text, arguments)
    for name, help_text, signature, arguments in _korva.function_table()
)


def functions() -> "list[Function]":
    """The worksheet functions in the workbook's order, as `Function` records."""
    return list(_functions)


for _f in _functions:
    globals()[_f.name] = _ufunc_function(getattr(_korva, _f.name), [a for a, _ in _f.arguments])

# The property functions: a ufunc for each property and input pair (Cp_PH),
# and one function per property taking the pair's code (CpOf).
_units_argument = _korva.property_function_texts()["arguments"][-1][0]
_property_ufunc_names = []
for _p in properties():
    for _pair, _name in zip(input_pairs(), _p.ufuncs):
        globals()[_name] = _ufunc_function(getattr(_korva, _name), [_pair.first.letter, _pair.second.letter,
                                                                   _units_argument])
        _property_ufunc_names.append(_name)
for _f in _PROPERTY_FUNCTIONS:
    globals()[_f.__name__] = _f
# A derivative ufunc per input pair (Derivative_PH), the derivative's letters
# as korva.derivative_code's number; DerivativeOf takes the pair's code.
_derivative_ufunc_names = []
for _pair in input_pairs():
    _name = f"Derivative_{_pair.code}"
    globals()[_name] = _ufunc_function(getattr(_korva, _name), [_pair.first.letter, _pair.second.letter,
                                                               "derivative", _units_argument])
    _derivative_ufunc_names.append(_name)

# The per-pair ufuncs were once named CpOfPH; eleven such names differed from
# a worksheet function only in case (HOfTP beside HofTP).
_RENAMED = {p.name + _korva.property_function_texts()["suffix"] + pair.code: name
            for p in properties() for pair, name in zip(input_pairs(), p.ufuncs)}


# The names made from the lists (HofTP, Cp_PH, CpOf, DEGC_BAR_KJ, ...) are set through globals(), so a
# type checker finds them here, as Any.
def __getattr__(name: str) -> _Any:
    if name in _RENAMED:
        twin = [f.name for f in _functions if f.name.lower() == name.lower()]
        also = f"; korva.{twin[0]} is the workbook's function" if twin else ""
        raise AttributeError(f"module 'korva' has no attribute {name!r}: that property ufunc is now "
                             f"korva.{_RENAMED[name]} (property, underscore, input pair), renamed so that no "
                             f"name differs from a worksheet function only in case{also}")
    if name == "outcome":
        # Renamed beside the class korva.Outcome; kept working for existing scripts.
        _warnings.warn("korva.outcome is now korva.outcome_of (beside the class korva.Outcome); the old name "
                      "will go", DeprecationWarning, stacklevel=2)
        return outcome_of
    raise AttributeError(f"module 'korva' has no attribute {name!r}")


UnitSystem = _int_enum("UnitSystem", [(name, code) for code, name, _ in _korva.unit_systems()], __name__)
_FALLBACK = UnitSystem(_korva.FALLBACK_UNIT_SYSTEM)
UnitSystem.__doc__ = f"""The unit-system codes 0-{len(UnitSystem) - 1}, named after their temperature, pressure and
energy units (the energy unit also says the volume unit: ft³/lb with Btu,
m³/kg otherwise). The property functions refuse any other code (NaN, and
korva.why says why); the worksheet functions read it as {_FALLBACK.name} ({_FALLBACK.value}),
as the spreadsheet add-in does."""

UNIT_SYMBOLS = {code: symbols for code, _, symbols in _korva.unit_systems()}
"""The unit symbol of each quantity in each unit system, by code."""

globals().update(UnitSystem.__members__)


def set_threads(count: _Optional[int] = None) -> None:
    """Set the number of threads a large array is split across.

    `count` is 1 to compute on the calling thread only, up to 1024, or None
    for every core this process may use (the default, unless the environment
    variable KORVA_THREADS gives a count at import). The results are the same
    for any count; arrays shorter than 2048 elements always run on one thread.
    """
    _korva.set_threads(_korva.available_cores() if count is None else count)


def get_threads() -> int:
    """The number of threads a large array is split across."""
    return _korva.get_threads()


def _threads_from_environment():
    text = _os.environ.get("KORVA_THREADS", "").strip()
    if not text:
        return
    try:
        set_threads(int(text))
    except ValueError:
        _warnings.warn(
            f"KORVA_THREADS={text!r} is not a whole number from 1 to 1024; "
            f"using all {_korva.available_cores()} cores. Set it to a count such as 4, or unset it.",
            RuntimeWarning,
            stacklevel=3,
        )


_threads_from_environment()

CHARTS_NEED_MATPLOTLIB = ("korva.charts draws with matplotlib, which this Python cannot import: install it "
                          "(Debian: apt install python3-matplotlib; pip: pip install 'korva[charts]')")


class _ChartsNeedMatplotlib(_importlib_abc.MetaPathFinder):
    """Turns the import of korva.charts without matplotlib into one sentence saying what to install,
    for `import korva.charts` and `python3 -m korva.charts` alike."""

    def find_spec(self, name, path=None, target=None):
        if name == __name__ + ".charts":
            try:
                import matplotlib  # noqa: F401
            except ImportError:
                raise ModuleNotFoundError(CHARTS_NEED_MATPLOTLIB, name="matplotlib") from None
        return None


if not any(isinstance(finder, _ChartsNeedMatplotlib) for finder in _sys.meta_path):
    _sys.meta_path.insert(0, _ChartsNeedMatplotlib())

__all__ = [f.name for f in _functions] + _property_ufunc_names + _derivative_ufunc_names + [
    f.__name__ for f in _PROPERTY_FUNCTIONS] + [
    "PropertyOf",
    "DerivativeOf",
    "derivative_code",
    "why_derivative",
    "state",
    "saturation",
    "constants",
    "FluidConstants",
    "Constant",
    "PHASES",
    "outcome_of",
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
    "CHARTS_NEED_MATPLOTLIB",
]

del _f, _name, _p, _pair
