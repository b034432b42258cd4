"""The public functions over the extension's ufuncs: arguments by name as well as by position.

A NumPy ufunc takes its inputs by position only, and reads a surplus
positional argument as the output array: HofTP(25, 10, units=1) is refused
and HofTP(25, 10, 1, 1) fails with "return arrays must be of ArrayType".
Python users expect a function's documented argument names to work as
keywords and a wrong count to be named as such, so each public function is a
plain Python function that binds its arguments and calls the ufunc, kept as
its `ufunc` attribute. Everything else (broadcasting, out=, where=, Dask and
xarray through __array_ufunc__) is the ufunc's own.
"""
import inspect

import numpy as np

_UFUNC_KEYWORDS = ("out", "where", "casting", "order", "dtype", "subok", "signature", "extobj")
_INT64 = range(-(2**63), 2**63)


def _held_as_numpy_holds(args):
    """Python ints beyond int64 as NumPy holds them: uint64 up to 2**64 - 1, an object beyond. NumPy 2
    would otherwise convert them to the loop's int64 and raise an OverflowError naming no argument;
    so a unit code of 2**64 - 1 acts as 7 and one beyond 64 bits gets the unit code's TypeError
    under NumPy 1.x and 2.x alike."""
    return [np.asarray(a) if type(a) is int and a not in _INT64 else a for a in args]


def _bound(name, arguments, args, kwargs):
    """The inputs in order and the ufunc's own keywords, or a TypeError in plain words."""
    listed = ", ".join(arguments)
    # An output array after the inputs, as NumPy takes it, keeps working.
    if len(args) == len(arguments) + 1 and isinstance(args[-1], np.ndarray) and "out" not in kwargs:
        args, kwargs = args[:-1], dict(kwargs, out=args[-1])
    if len(args) > len(arguments):
        raise TypeError(f"{name}() takes {len(arguments)} arguments ({listed}) but {len(args)} were given; "
                        f"an output array goes last, or by keyword, out=")
    for keyword in kwargs:
        if keyword in arguments[: len(args)]:
            raise TypeError(f"{name}() got argument {keyword!r} both by position and by keyword")
        if keyword not in arguments and keyword not in _UFUNC_KEYWORDS:
            raise TypeError(f"{name}() got an unexpected keyword argument {keyword!r}; its arguments are "
                            f"{listed}, and the ufunc keywords {', '.join(_UFUNC_KEYWORDS[:5])} and so on")
    values = list(args)
    rest = dict(kwargs)
    for argument in arguments[len(args):]:
        if argument not in rest:
            missing = [a for a in arguments[len(values):] if a not in rest]
            raise TypeError(f"{name}() missing {len(missing)} required argument{'s' if len(missing) > 1 else ''}: "
                            f"{', '.join(missing)}; call it as {name}({listed})")
        values.append(rest.pop(argument))
    return values, rest


def _signature(arguments):
    parameters = [inspect.Parameter(a, inspect.Parameter.POSITIONAL_OR_KEYWORD) for a in arguments]
    parameters.append(inspect.Parameter("out", inspect.Parameter.KEYWORD_ONLY, default=None))
    parameters.append(inspect.Parameter("ufunc_keywords", inspect.Parameter.VAR_KEYWORD))
    return inspect.Signature(parameters)


def ufunc_function(ufunc, arguments, module="korva"):
    """A function named as `ufunc` taking `arguments` (names, in order) by position or keyword."""
    name = ufunc.__name__
    arguments = tuple(arguments)
    count = len(arguments)

    def function(*args, **kwargs):
        if kwargs or len(args) != count:
            args, kwargs = _bound(name, arguments, args, kwargs)
        return ufunc(*_held_as_numpy_holds(args), **kwargs)

    function.__name__ = function.__qualname__ = name
    function.__module__ = module
    # NumPy puts its own "HofTP(x1, x2, x3, /, ...)" line before the extension's text.
    function.__doc__ = ufunc.__doc__.split("\n\n", 1)[-1]
    function.__signature__ = _signature(arguments)
    function.ufunc = ufunc
    function.nin, function.nout = ufunc.nin, ufunc.nout
    return function
