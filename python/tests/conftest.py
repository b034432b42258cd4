"""Tests of the built package in a build tree (KORVA_BUILD_DIR, default build/py).

The package is imported from <tree>/python, and the add-in the numbers are
compared with is <tree>/dist/KORVA64.so: build both with scripts/build-python.sh.
With KORVA_INSTALLED=1 the package is the one installed in this interpreter
(a wheel in a venv, scripts/test-python.sh), still compared with the tree's add-in.
"""
import ctypes
import os
import pathlib
import sys

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The lists' reader, so that the tests take names and quantities from the
# lists' source, not from the package they check.
sys.path.insert(0, str(ROOT / "scripts"))
BUILD = pathlib.Path(os.environ.get("KORVA_BUILD_DIR", ROOT / "build" / "py")).resolve()
PACKAGE_PARENT = BUILD / "python"
ADDIN = BUILD / "dist" / "KORVA64.so"

INSTALLED = os.environ.get("KORVA_INSTALLED") == "1"

if INSTALLED:
    import korva

    if pathlib.Path(korva.__file__).resolve().parent in (ROOT / "python" / "korva", PACKAGE_PARENT / "korva"):
        raise pytest.UsageError(f"KORVA_INSTALLED=1 but korva comes from {korva.__file__}, not an install; "
                                f"run the tests with the interpreter of the venv the wheel is installed in")
else:
    if not (PACKAGE_PARENT / "korva" / "__init__.py").is_file():
        raise pytest.UsageError(
            f"no built korva package in {PACKAGE_PARENT}; run scripts/build-python.sh "
            f"(or set KORVA_BUILD_DIR to the build tree that has it)"
        )
    sys.path.insert(0, str(PACKAGE_PARENT))
    # Worker processes (Dask, subprocesses) import the same build.
    os.environ["PYTHONPATH"] = os.pathsep.join(filter(None, [str(PACKAGE_PARENT), os.environ.get("PYTHONPATH")]))

    import korva  # noqa: E402

    if pathlib.Path(korva.__file__).resolve().parent != PACKAGE_PARENT / "korva":
        raise pytest.UsageError(f"imported korva from {korva.__file__}, not from the build tree {PACKAGE_PARENT}")


# The abi3 wheel is compiled by zig's clang, the add-ins by g++. Where a worksheet function's
# arithmetic meets two NaNs (a NaN given, and another given or x86's invalid-operation NaN
# 0xfff8000000000000), the two compilers order the operands differently and pass on the other
# one: a NaN of the other sign or payload. scripts/test-python.sh sets KORVA_ANY_NAN=1 for the
# wheel: there any NaN matches any NaN (the property functions answer one NaN anyway), and
# every other bit must still agree.
ANY_NAN = os.environ.get("KORVA_ANY_NAN") == "1"


def bits(values):
    """The bit patterns of float64 values, for comparisons that tell NaN payloads and -0.0 apart."""
    values = np.ascontiguousarray(values, dtype=np.float64)
    if ANY_NAN:
        values = np.where(np.isnan(values), np.nan, values)
    return values.view(np.uint64)


class Addin:
    """The spreadsheet add-in's exports, called one at a time as the host calls them."""

    def __init__(self, path):
        self.library = ctypes.CDLL(str(path))
        self._functions = {}
        for f in korva.functions():
            export = getattr(self.library, f.name)
            export.restype = ctypes.c_void_p
            export.argtypes = [ctypes.c_double] * (len(f.arguments) - 1) + [ctypes.c_int32]
            self._functions[f.name] = export

    def bits(self, name, states, codes):
        """The number field of the result record, as bits, for each element of the broadcast arguments."""
        export = self._functions[name]
        arrays = np.broadcast_arrays(*[np.asarray(s, dtype=np.float64) for s in states], np.asarray(codes, np.int32))
        flat = [a.ravel() for a in arrays]
        out = np.empty(flat[0].size, dtype=np.uint64)
        for i in range(out.size):
            record = export(*[float(a[i]) for a in flat[:-1]], int(flat[-1][i]))
            # The double is the record's first field.
            out[i] = ctypes.c_uint64.from_address(record).value
        return bits(out.view(np.float64)).reshape(arrays[0].shape)


@pytest.fixture(scope="session")
def addin():
    if not ADDIN.is_file():
        pytest.fail(f"the add-in {ADDIN} is missing; build it with scripts/build-python.sh")
    return Addin(ADDIN)
