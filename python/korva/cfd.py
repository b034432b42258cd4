"""The fluid inside a CFD run: OpenFOAM dictionaries and property tables.

Each function runs korva-cfd's own code (linked into the module, the same
fit and the same checks as the command line tool), so a dictionary written
here is the one ``korva-cfd openfoam`` writes::

    import korva.cfd
    text = korva.cfd.openfoam("liquid", "1 bar", "15C", "45C")
    korva.cfd.openfoam("liquid", "1 bar", "15C", "45C", output="case/constant/thermophysicalProperties")
    korva.cfd.table("1 bar", "15C", "45C", count=31, output="liquid-1bar.csv")

Pressures are texts with a unit ("1 bar", "100kPa", "0.1MPa") or a number in
Pa; temperatures texts with a unit ("15C", "288.15K") or a number in K. A
request korva-cfd refuses (a range across the saturation line or out of the
valid range, more than eight coefficients, a pressure that looks like the
wrong unit, an error out of reach) raises :class:`Refused` with the reason;
nothing is written then. docs/cfd.md says what the files hold.
"""
from . import _korva

__all__ = ["Refused", "openfoam", "table", "grid"]


class Refused(ValueError):
    """korva-cfd refused the request; the message is its reason. ``code`` is
    its exit code: 2 refused, 3 the error asked for is out of reach."""

    def __init__(self, message, code):
        super().__init__(message)
        self.code = code


def _pressure(p):
    return p.replace(" ", "") if isinstance(p, str) else repr(float(p))


def _temperature(T):
    return T.replace(" ", "") if isinstance(T, str) else f"{float(T)!r}K"


def _run(arguments):
    code, out, err = _korva.cfd_command([str(a) for a in arguments])
    if code == 0:
        return out
    lines = [line.removeprefix("korva-cfd: ") for line in err.splitlines() if line != "korva-cfd: nothing written"]
    message = "\n".join(lines)
    if code == 1:
        raise OSError(message)
    raise Refused(message, code)


def _optional(arguments, **options):
    for name, value in options.items():
        if value is not None:
            arguments += [f"--{name.replace('_', '-')}", str(value)]
    return arguments


def openfoam(phase, pressure, T_from, T_to, coefficients=8, max_error=None, output=None, coefficients_csv=None,
             cht_case=None, region=None):
    """OpenFOAM's thermophysicalProperties for the liquid or the vapour at
    `pressure` from `T_from` to `T_to`: icoPolynomial density, hPolynomial cp
    and polynomial transport, each with `coefficients` (1-8, padded to eight)
    fitted for the least maximum relative error, the largest error against the
    engine stated in the file. `max_error`: a relative error every property
    must reach, else :class:`Refused` says how many coefficients would.
    Answers the dictionary's text; with `output` (a path) it is written there
    instead and None comes back. `coefficients_csv`: the coefficients also as
    a CSV table. `cht_case`: write what chtMultiRegionFoam needs for a fluid
    region `region` (default "fluid") into that case."""
    arguments = ["openfoam", "--phase", phase, "--pressure", _pressure(pressure), "--from", _temperature(T_from),
                 "--to", _temperature(T_to), "--coefficients", int(coefficients)]
    arguments = _optional(arguments, max_error=max_error, output=output, coefficients_csv=coefficients_csv,
                          cht_case=cht_case, region=region)
    text = _run(arguments)
    return text if text else None


def table(pressure, T_from, T_to, count=31, output=None):
    """The properties against temperature at `pressure`, `count` temperatures
    from `T_from` to `T_to`, as CSV (SI units; the midpoint interpolation
    error in the header; across the boiling point the saturated liquid and
    vapour as two rows at one temperature). Answers the text, or writes it to
    `output` and answers None."""
    arguments = ["table", "--pressure", _pressure(pressure), "--from", _temperature(T_from), "--to",
                 _temperature(T_to), "--count", int(count)]
    text = _run(_optional(arguments, output=output))
    return text if text else None


def grid(pressure, to_pressure, T_from, T_to, pressure_count=20, count=31, output=None):
    """The properties on a (T, p) grid as CSV, each cell the saturation line
    passes through marked two-phase; as :func:`table` otherwise."""
    arguments = ["grid", "--pressure", _pressure(pressure), "--to-pressure", _pressure(to_pressure),
                 "--pressure-count", int(pressure_count), "--from", _temperature(T_from), "--to",
                 _temperature(T_to), "--count", int(count)]
    text = _run(_optional(arguments, output=output))
    return text if text else None
