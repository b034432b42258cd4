"""The property functions: every property of the fluid from any usual pair of inputs.

Everything here is made from the tables the extension builds from the one
list of properties and input pairs (properties/property_list.h): the names,
helps, unit symbols, the parsing of codes and names, and the outcome texts.
"""
from __future__ import annotations

import collections
import enum
import sys
import textwrap
from typing import TYPE_CHECKING, Any, Optional, Sequence, Union

import numpy as np

if TYPE_CHECKING:  # numpy.typing only for the checker: importing it costs every import of korva
    from numpy.typing import ArrayLike

from . import _korva
from ._constants import UNIT_CODES

Input = collections.namedtuple("Input", "letter help units")
Input.__doc__ = """An input of the property functions: its letter, its help, and its unit
symbol in each unit system, by code ("" for a pure number)."""

InputPair = collections.namedtuple("InputPair", "code first second")
InputPair.__doc__ = """An input pair: its code (the letters in the order the ufuncs take them;
korva.CpOf and the like take either order, any case) and its two `Input` records."""

Property = collections.namedtuple("Property", "name function help description units ufuncs")
Property.__doc__ = """A property: its name (the key of korva.state's dict), its function
(korva.CpOf), the help the function wizard shows, a sentence describing it,
its unit symbol in each unit system by code ("" for a pure number), and the
names of its ufuncs by input pair, in the order of input_pairs()."""

_TEXTS = _korva.property_function_texts()
_INPUTS = {letter: Input(letter, help_text, symbols) for letter, help_text, symbols in _korva.input_table()}
_PAIRS = tuple(InputPair(code, _INPUTS[first], _INPUTS[second])
               for code, first, second in _korva.input_pair_table())
_PROPERTIES = tuple(Property(*row) for row in _korva.property_table())
# _UFUNCS[property][pair], in table order.
_UFUNCS = tuple(tuple(getattr(_korva, name) for name in p.ufuncs) for p in _PROPERTIES)

_outcome_table = _korva.outcome_table()

def int_enum(name: str, members: "list[tuple[str, int]]", module: str) -> Any:
    """An IntEnum made from a list, typed Any: a type checker cannot know the list's members."""
    return enum.IntEnum(name, members, module=module)


Outcome = int_enum("Outcome", [(name, code) for code, (name, _, _) in enumerate(_outcome_table)], "korva")
Outcome.__doc__ = """Why a property function answers what it answers, as korva.outcome gives
it. Only OK and EXTRAPOLATED come with a number; every other outcome with
NaN. `.text` is the sentence for it, `.has_number` whether a number comes."""

OUTCOMES = tuple(text for _, text, _ in _outcome_table)
"""The sentence for each outcome, indexed by its code: OUTCOMES[Outcome.NOT_DEFINED]."""

_OUTCOME_TEXTS = np.array(OUTCOMES, dtype=object)
_HAS_NUMBER = np.array([has_number for _, _, has_number in _outcome_table], dtype=bool)

PHASES = _korva.phase_table()
"""The engine's phases by code, as korva.state's "phase" names them."""
_PHASE_TEXTS = np.array(PHASES, dtype=object)

Outcome.text = property(lambda self: OUTCOMES[self], doc="The sentence for this outcome.")
Outcome.has_number = property(lambda self: _outcome_table[self][2],
                              doc="Whether the function answers a number with this outcome.")

_PAIR_CODES = ", ".join(p.code for p in _PAIRS)
_PROPERTY_NAMES = ", ".join(p.name for p in _PROPERTIES)
_INPUT_LETTERS = ", ".join(_INPUTS)
# The state's own outcome is its temperature's: every state that has a number has a temperature.
_STATE_OUTCOME = _korva.property_named("T")
# The two entries of korva.state beside the properties.
_DESCRIPTION_KEYS = ("phase", "status")


def properties() -> "list[Property]":
    """The properties in the list's order, as `Property` records."""
    return list(_PROPERTIES)


def input_pairs() -> "list[InputPair]":
    """The input pairs in the list's order, as `InputPair` records."""
    return list(_PAIRS)


def _pair(function, code):
    """The pair's index and whether the code names it in reverse, or ValueError."""
    if not isinstance(code, str):
        raise TypeError(f"{function}(): the input pair must be a str code such as 'PH', not {type(code).__name__}")
    coded = _korva.input_pair_coded(code)
    if coded is None:
        raise ValueError(f"{function}(): unknown input pair {code!r}; use one of {_PAIR_CODES} "
                         f"(either order, any case)")
    return coded


def _property(function, name):
    if not isinstance(name, str):
        raise TypeError(f"{function}(): the property must be a str name such as 'Cp', not {type(name).__name__}")
    index = _korva.property_named(name)
    if index is None:
        raise ValueError(f"{function}(): unknown property {name!r}; use one of {_PROPERTY_NAMES} (any case)")
    return index


def _unit_table(record):
    rows = [("code", "name", "result")] + [
        (str(code), name, record.units[code] or "(none)")
        for code, name in enumerate(_unit_system_names())
    ]
    widths = [max(len(row[c]) for row in rows) for c in range(3)]
    return "\n".join("    " + "  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip() for row in rows)


def _unit_system_names():
    return [name for _, name, _ in _korva.unit_systems()]


def _property_function(index):
    record = _PROPERTIES[index]
    ufuncs = _UFUNCS[index]
    name = record.function

    def function(inputs, a, b, units):
        pair, reversed_ = _pair(name, inputs)
        return ufuncs[pair](b, a, units) if reversed_ else ufuncs[pair](a, b, units)

    function.__name__ = function.__qualname__ = name
    function.__module__ = "korva"
    arguments = "\n".join(f"{argument} : {kind}\n    {help_text}" for (argument, help_text), kind in
                          zip(_TEXTS["arguments"], ("str", "array_like", "array_like", "int or array_like of int")))
    returns = textwrap.indent(textwrap.fill(
        f"{record.help}: a float for scalar arguments, otherwise an array of the arguments' broadcast shape; "
        f"NaN where no state has these inputs or the state has no {record.help} (korva.why says which).", 72), "    ")
    notes = textwrap.fill(
        f'The spreadsheet\'s {name}("PH", a, b, units): the arguments follow the code\'s order, so '
        f'{name}("HP", h, p, units) is {name}("PH", p, h, units). Each code calls its ufunc '
        f"({', '.join(record.ufuncs[:2])} and so on), so both answer the same bits. The unit code selects the "
        f"units of a, b and the result; any integer outside 0-{UNIT_CODES[-1]} acts as "
        f"{_korva.FALLBACK_UNIT_SYSTEM}. Units of the result by code:", 72)
    function.__doc__ = f"""{record.help} from a pair of inputs

{textwrap.fill(record.description, 72)}

Parameters
----------
{arguments}

Returns
-------
float or ndarray of float64
{returns}

Raises
------
ValueError
    `inputs` is not one of {_PAIR_CODES}, in either order and any case.
TypeError
    `inputs` is not a str, or an argument has a type the ufuncs refuse.

Notes
-----
{notes}

{_unit_table(record)}
"""
    return function


PROPERTY_FUNCTIONS = tuple(_property_function(k) for k in range(len(_PROPERTIES)))


def PropertyOf(output: str, name1: str, value1: ArrayLike, name2: str, value2: ArrayLike,  # noqa: N802
               units: ArrayLike) -> Any:  # (the spreadsheet's name)
    """Any property from two named inputs: PropertyOf("Cp", "P", 10.0, "H", 250.0, korva.DEGC_BAR_KJ).

    `output` is a property's name (T, P, D, V, H, S, U, G, Cp, Cv, W, Z, X,
    JT, Kappa, Beta, Gamma, Mu, Nu, Lambda, Alpha, Pr, Sigma; any case); `name1`
    and `name2` are the letters of two inputs (T, P, D, V, H, S, X, U) that
    make an input pair in either order. The values and the unit code are as
    for the ufuncs, which this calls: the same bits, NaN where no number.
    A name that is not in the list is a ValueError.
    """
    function = _TEXTS["general"][0]
    index = _property(function, output)
    letters = []
    for argument, name in (("name1", name1), ("name2", name2)):
        if not isinstance(name, str):
            raise TypeError(f"{function}(): {argument} must be a str letter such as 'P', not {type(name).__name__}")
        # As the spreadsheet takes it: spaces around the letter are the typist's.
        letter = name.strip(" ")
        if len(letter) != 1:
            raise ValueError(f"{function}(): {argument} {name!r} is not an input; use one of {_INPUT_LETTERS}")
        letters.append(letter)
    coded = _korva.input_pair_coded(letters[0] + letters[1])
    if coded is None:
        raise ValueError(f"{function}(): no input pair is made of {name1!r} and {name2!r}; use two inputs that "
                         f"make one of {_PAIR_CODES} (either order, any case)")
    pair, reversed_ = coded
    ufunc = _UFUNCS[index][pair]
    return ufunc(value2, value1, units) if reversed_ else ufunc(value1, value2, units)


_DERIVATIVE_UFUNCS = tuple(getattr(_korva, f"Derivative_{code}") for code, _, _ in _korva.input_pair_table())


def derivative_code(letters: str) -> int:
    """The number the Derivative_<pair> ufuncs take for a derivative's three letters ("DPH"); ValueError if none."""
    number = _korva.derivative_coded(letters)
    if number is None:
        raise ValueError(f"DerivativeOf(): unknown derivative {letters!r}; use three of T, P, D, V, H, S, U, G, X "
                         "(of, with respect to, held constant), e.g. 'DPH' for (dD/dP) at constant H")
    return number


def DerivativeOf(inputs: str, a: ArrayLike, b: ArrayLike, derivative: str,  # noqa: N802
                 units: ArrayLike) -> Any:  # (the spreadsheet's name)
    """A partial derivative (da/db) at constant c of the state at a pair of inputs.

        korva.DerivativeOf("PH", 10.0, 250.0, "DPH", korva.DEGC_BAR_KJ)   # (dD/dP) at constant H

    `derivative` is three letters of T, P, D, V, H, S, U, G and X (the vapour
    mass fraction), any case: of, with respect to, held constant. `inputs`,
    `a`, `b` and `units` as for korva.CpOf; a, b and units broadcast like any
    ufunc's arguments (this calls the ufunc Derivative_<pair>). The answer is
    in the caller's units, the unit of a over the unit of b as differences.
    In a single phase the phase's own derivative; in the two-phase region the
    homogeneous mixture's, along the saturation line; with X held at x = 0 or
    1, the saturation line's (d rho'/dp is "DPX" at x = 0). NaN where there is
    no state or no finite derivative (korva.why_derivative says which).
    """
    pair, reversed_ = _pair("DerivativeOf", inputs)
    number = derivative_code(derivative)
    ufunc = _DERIVATIVE_UFUNCS[pair]
    return ufunc(b, a, number, units) if reversed_ else ufunc(a, b, number, units)


def why_derivative(inputs: str, a: float, b: float, derivative: str, units: int) -> str:
    """Why korva.DerivativeOf answers what it answers, for scalar arguments: 'ok' where a number comes."""
    return _korva.reason_of_derivative_call(str(inputs), float(a), float(b), str(derivative), int(units))


def _dask_array_module(*values):
    """dask.array when any value is a Dask array; None otherwise (Dask itself is optional)."""
    da = sys.modules.get("dask.array")
    if da is not None and any(isinstance(v, da.Array) for v in values):
        return da
    return None


def _xarray_module(*values):
    """xarray when any value is an xarray DataArray; None otherwise (xarray itself is optional)."""
    xr = sys.modules.get("xarray")
    if xr is not None and any(isinstance(v, xr.DataArray) for v in values):
        return xr
    return None


def _through_xarray(xr, compute, names, *values):
    """compute(*values) -> {name: array} run on the data of the DataArrays among `values`, as xarray runs a
    ufunc (aligned and broadcast by their dimensions), each entry a DataArray named by its key with their
    coordinates."""
    def entries(*data):
        answer = compute(*data)
        return tuple(answer[name] for name in names)

    results = xr.apply_ufunc(entries, *values, output_core_dims=[[]] * len(names), dask="allowed")
    return {name: result.rename(name) for name, result in zip(names, results)}


# The bytes korva.state needs for each state beside its inputs' own: per property a float64 and its
# outcome code; per state the phase and status codes, their two entries (a pointer each), and the
# inputs and unit code as contiguous float64 and int64 copies.
_STATE_BYTES_PER_PROPERTY = 8 + 1
_STATE_BYTES_PER_STATE = 1 + 1 + 8 + 8 + 3 * 8


def _memory_available():
    """The bytes this process may still allocate, as far as Linux says (what is free and reclaimable, an
    address-space limit, a control group's limit); None where it cannot tell."""
    limits = []
    try:
        with open("/proc/meminfo") as meminfo:
            fields = {line.split(":")[0]: int(line.split()[1]) * 1024 for line in meminfo if line.count(" ") > 0}
        limits.append(fields["MemAvailable"] + fields.get("SwapFree", 0))
    except (OSError, KeyError, ValueError, IndexError):
        pass
    try:
        import resource

        soft, _ = resource.getrlimit(resource.RLIMIT_AS)
        if soft != resource.RLIM_INFINITY:
            with open("/proc/self/status") as status:
                used = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
            limits.append(soft - used)
    except (ImportError, OSError, StopIteration, ValueError):
        pass
    try:
        with open("/proc/self/cgroup") as cgroup:
            path = next(line.rstrip("\n").split(":", 2)[2] for line in cgroup if line.startswith("0::"))
        folder = f"/sys/fs/cgroup{path}"
        with open(f"{folder}/memory.max") as most, open(f"{folder}/memory.current") as current:
            text = most.read().strip()
            if text != "max":
                limits.append(int(text) - int(current.read()))
    except (OSError, StopIteration, ValueError, IndexError):
        pass
    return min(limits) if limits else None


# Below this a call is not worth the look at /proc (which would cost a small call more than its solve).
_MEMORY_WORTH_ASKING = 64 * 2**20


def _gigabytes(count):
    return f"{count / 1e9:.3g} GB"


def _refuse_beyond_memory(function, count, noun, bytes_each, advice):
    """A MemoryError saying what the call needs and what to do, before allocating what cannot fit."""
    need = count * bytes_each
    if need < _MEMORY_WORTH_ASKING:
        return
    have = _memory_available()
    if have is not None and need > have:
        raise MemoryError(f"{function}(): {count:,} {noun}s need about {_gigabytes(need)} ({bytes_each} bytes a "
                          f"{noun}), more than the {_gigabytes(max(have, 0))} this process can still use; {advice}")


def _solve(function, pair, a, b, units, indices, denser=False):
    arrays = np.broadcast_arrays(np.asarray(a), np.asarray(b), np.asarray(units))
    return _korva.solve_states(function, pair, *arrays, indices, denser)


def _solve_block(a, b, units, pair, indices, denser=False):
    values, _, phases, statuses = _korva.solve_states("state", pair, a, b, units, indices, denser)
    return np.concatenate([values, phases[np.newaxis], statuses[np.newaxis]])


def _texts(table, codes):
    """The text for each code: a str for a 0-d array, else an object array of shared strs."""
    return table[int(codes)] if np.ndim(codes) == 0 else table[codes]


def _requested(properties):
    if properties is None:
        return list(range(len(_PROPERTIES)))
    if isinstance(properties, str):
        properties = [properties]
    indices = []
    for name in properties:
        index = _property("state", name)
        if index not in indices:
            indices.append(index)
    return indices


def state(units: ArrayLike, *, properties: Union[str, Sequence[str], None] = None, denser: bool = False,
          **inputs: ArrayLike) -> "dict[str, Any]":
    """Every property of the states at two inputs, each state solved once.

        korva.state(korva.DEGC_BAR_KJ, T=25.0, P=10.0)["Cp"]
        s = korva.state(7, P=p_array, H=h_array, properties=["T", "Cp", "Mu"])

    Give exactly two of the inputs {inputs} (density, specific
    volume, ..., vapour mass fraction, internal energy) by keyword, as numbers
    or arrays that broadcast with each other and with `units`; together they
    must make one of the input pairs {pairs}, in either order.
    An isotherm may meet one enthalpy twice
    (in a compressed liquid, or a dense fluid above Tc): (T, H) answers the
    less dense of the two states, and with denser=True the denser one
    (docs/states.md); denser=True with other inputs is a ValueError.

    Returns a dict from each property's name ({properties}; all
    unless `properties` names some, as a list or one str, in any case) to a
    float for scalar inputs, otherwise an array of the broadcast shape, in
    the units of the unit code `units`. Each entry has the bits of the
    property's ufunc (korva.Cp_PH and so on) for the same inputs: NaN where
    no state has the inputs or the state has no such property. The transport
    correlations run only when a requested property needs them. Large arrays
    are split across threads (korva.set_threads).

    Two more entries say what each state is: "phase", one of korva.PHASES
    ("liquid", "vapour", "supercritical", "two-phase", or "none" where no
    state has the inputs), and "status", the sentence of the state's outcome
    (korva.outcome_of(...).text: "ok", extrapolated, or why there is no state). Each is a str for
    scalar inputs, otherwise an object array of the broadcast shape, so that
    every entry is an array of one shape (pandas.DataFrame(state(...)) is a
    table of the states). The answer for scalar inputs holds scalars, which
    pandas makes a table of only as a list of rows:
    pandas.DataFrame([state(...)]) is the one-row table.

    Memory: each state takes 9 bytes for each asked property and at most 42
    more (every property: up to {state_bytes} bytes a state, so 10**8 states
    need about {state_gb} GB). A call that would need more than this process can
    still use is refused with a MemoryError before anything is allocated:
    ask fewer properties, or give the states in parts.

    With an xarray DataArray among the inputs, each entry is a DataArray
    with its coordinates, aligned and broadcast as xarray does for a ufunc.

    With a Dask array among the inputs, each entry is a lazy Dask array;
    compute them together (dask.compute(result)) so that each block's states
    are solved once for all of them.

    A count of inputs other than two, or an input that is not one of the
    letters, is a TypeError; letters that make no input pair, or a property
    that is not in the list, a ValueError; a unit code that is not an
    integer, or an input that is not a real number, a TypeError.
    """
    if len(inputs) != 2 or not set(inputs) <= set(_INPUTS):
        unknown = [name for name in inputs if name not in _INPUTS]
        given = ", ".join(inputs) or "none"
        said = f"unexpected input {unknown[0]!r}" if unknown else f"{len(inputs)} inputs ({given})"
        raise TypeError(f"state(): {said}; give exactly two of {_INPUT_LETTERS} by keyword, "
                        f"e.g. state(units, T=300.0, P=100.0)")
    (first, a), (second, b) = inputs.items()
    coded = _korva.input_pair_coded(first + second)
    if coded is None:
        raise ValueError(f"state(): {first} and {second} make no input pair; give two inputs that make one of "
                         f"{_PAIR_CODES}")
    pair, reversed_ = coded
    if reversed_:
        a, b = b, a
    indices = _requested(properties)
    names = [_PROPERTIES[k].name for k in indices]
    da = _dask_array_module(a, b, units)
    if denser and first + second not in ("TH", "HT"):
        raise ValueError(f"state(): denser=True is for T and H, where an isotherm may meet one enthalpy twice; "
                         f"{first} and {second} have one state")
    if da is not None:
        return _lazy_state(da, pair, a, b, units, indices, names, denser)
    xr = _xarray_module(a, b, units)
    if xr is not None:
        def compute(a, b, units):
            return state(units, properties=names, denser=denser,
                         **{_PAIRS[pair].first.letter: a, _PAIRS[pair].second.letter: b})

        return _through_xarray(xr, compute, names + list(_DESCRIPTION_KEYS), a, b, units)
    states = int(np.prod(np.broadcast_shapes(np.shape(a), np.shape(b), np.shape(units))))
    bytes_each = _STATE_BYTES_PER_PROPERTY * len(indices) + _STATE_BYTES_PER_STATE
    _refuse_beyond_memory("state", states, "state", bytes_each,
                          "ask only the properties needed (properties=[...]), or give the states in parts "
                          "(a Dask array, or a loop over slices)")
    values, _, phases, statuses = _solve("state", pair, a, b, units, indices, denser)
    # For scalar inputs values[j] is a NumPy float64, a float, as the ufuncs answer.
    answer = {name: values[j] for j, name in enumerate(names)}
    answer["phase"] = _texts(_PHASE_TEXTS, phases)
    answer["status"] = _texts(_OUTCOME_TEXTS, statuses)
    return answer


# The lists' names in the docstring, from the lists themselves (python -OO keeps no docstring).
if state.__doc__:
    _ALL_BYTES = _STATE_BYTES_PER_PROPERTY * len(_PROPERTIES) + _STATE_BYTES_PER_STATE
    state.__doc__ = state.__doc__.format(inputs=_INPUT_LETTERS, pairs=_PAIR_CODES, properties=_PROPERTY_NAMES,
                                         state_bytes=_ALL_BYTES, state_gb=f"{_ALL_BYTES * 10**8 / 1e9:.0f}")


def _lazy_state(da, pair, a, b, units, indices, names, denser=False):
    a, b, units = da.broadcast_arrays(da.asarray(a), da.asarray(b), da.asarray(units))
    b, units = b.rechunk(a.chunks), units.rechunk(a.chunks)
    # The phase and status codes ride along as two more rows, so one task a block solves everything.
    stacked = da.map_blocks(_solve_block, a, b, units, pair=pair, indices=indices, denser=denser, dtype=np.float64,
                            new_axis=0, chunks=((len(indices) + 2,),) + a.chunks)
    answer = {name: stacked[j] for j, name in enumerate(names)}
    for row, (key, table) in enumerate(zip(_DESCRIPTION_KEYS, (_PHASE_TEXTS, _OUTCOME_TEXTS))):
        codes = stacked[len(names) + row]
        answer[key] = codes.map_blocks(lambda c, table=table: table[c.astype(np.intp)], dtype=object)
    return answer


def _outcomes(function, inputs, a, b, units, property_name):
    pair, reversed_ = _pair(function, inputs)
    index = _STATE_OUTCOME if property_name is None else _property(function, property_name)
    if reversed_:
        a, b = b, a
    return _solve(function, pair, a, b, units, [index])[1][0]


def _worksheet_code(units):
    """A unit code as the worksheet's 32-bit code: a wider one is "any other code", -1."""
    code = int(units)
    return code if -(2**31) <= code < 2**31 else -1


def outcome_of(inputs: str, a: ArrayLike, b: ArrayLike, units: ArrayLike,
               property: Optional[str] = None) -> Any:  # noqa: A002 (the name a user expects)
    """The `Outcome` of a property function's call, element by element.

        korva.outcome_of("TP", 25.0, 10.0, 1, "X")    # Outcome.NOT_DEFINED: x of a liquid

    `inputs`, `a`, `b` and `units` as for korva.CpOf and the like; `property`
    a property's name, or None for the state's own outcome (whether the
    inputs give a state at all, and whether it is extrapolated). An `Outcome`
    member for scalar arguments, otherwise a uint8 array of outcome codes of
    the broadcast shape (korva.OUTCOMES[code] is the sentence).
    """
    codes = _outcomes("outcome_of", inputs, a, b, units, property)
    return Outcome(int(codes)) if codes.ndim == 0 else codes


def why(inputs: str, a: ArrayLike, b: ArrayLike, units: ArrayLike,
        property: Optional[str] = None) -> Any:  # noqa: A002
    """Why a property function answers what it answers, in words.

        korva.why("PX", 18.7, 0.5, 1)      # 'outside the range: the pressure 18.7 bar lies at or above ...'
        korva.why("TX", 25.0, 0.5, 1, "Cp")  # names the property and why the mixture has none

    Arguments as for korva.outcome_of. Where there is no number the sentence
    names the input or limit at fault, in the call's units, as every host
    says it; where a number comes, the outcome's sentence ("ok", or why it is
    extrapolated). A str for scalar arguments, otherwise an object array of
    the broadcast shape.
    """
    codes = _outcomes("why", inputs, a, b, units, property)
    output = "T" if property is None else str(property)
    if codes.ndim == 0:
        if _HAS_NUMBER[int(codes)]:
            return OUTCOMES[int(codes)]
        return _korva.reason_of_call(output, str(inputs), float(a), float(b), _worksheet_code(units))
    texts = _OUTCOME_TEXTS[codes]
    a, b, units = (np.broadcast_to(x, codes.shape) for x in (a, b, units))
    for index in zip(*np.nonzero(~_HAS_NUMBER[codes])):
        texts[index] = _korva.reason_of_call(output, str(inputs), float(a[index]), float(b[index]),
                                             _worksheet_code(units[index]))
    return texts
