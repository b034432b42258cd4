"""The offline packaging: `python3 -m build --no-isolation --skip-dependency-check --wheel python` and
`pip install --no-build-isolation ./python` from the checkout, offline, into fresh virtual environments,
with the add-in's bits.

The wheel is built once for this module; the builds reuse the CMake tree of the
packaging (build/python-wheel-*), so only the first one compiles.
"""
import ctypes
import importlib.util
import json
import os
import re
import subprocess
import sys
import sysconfig
import time
import zipfile

import pytest

import korva
from conftest import BUILD, PACKAGE_PARENT, ROOT, bits

CALLS = [("HofTP", [25.0, 10.0], 1), ("Tsat", [101.325], 4), ("TofPH", [500.0, 400.0], 7), ("ZofTV", [300.0, 0.0], 3)]

SCRIPT = """
import json, sys
import numpy as np
import korva
calls = json.loads(sys.argv[1])
print(json.dumps({
    "file": korva.__file__,
    "version": korva.__version__,
    "bits": [int(np.float64(getattr(korva, name)(*states, code)).view(np.uint64)) for name, states, code in calls],
    "array": korva.Psat(np.array([200.0, 300.0, 400.0]), korva.K_KPA_KJ).tolist(),
}))
"""

EXTENSION = "korva/_korva" + sysconfig.get_config_var("EXT_SUFFIX")


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, timeout=600, **options)
    assert done.returncode == 0, f"{' '.join(map(str, command))} failed ({done.returncode}):\n{done.stdout}\n{done.stderr}"
    return done


def build_wheel(out, **options):
    """The wheel as `python3 -m build` makes it from the checkout, dated by the build itself (the last commit)."""
    # Not `import build`: the checkout's build/ folder would pass for it.
    if importlib.util.find_spec("build.__main__") is None:
        pytest.fail(f"{sys.executable} has no build module; install python3-build (scripts/setup.sh installs it)")
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    # Offline there is no scikit-build-core: the backend builds with setuptools, so build's check of
    # the declared requirements is skipped.
    run([sys.executable, "-m", "build", "--no-isolation", "--skip-dependency-check", "--wheel", "--outdir", str(out),
         str(ROOT / "python")], cwd=out, env=env, **options)
    wheels = list(out.glob("korva-*.whl"))
    assert len(wheels) == 1, f"expected one wheel in {out}: {wheels}"
    return wheels[0]


@pytest.fixture(scope="module")
def wheel(tmp_path_factory):
    return build_wheel(tmp_path_factory.mktemp("wheel"))


def fresh_venv(tmp_path):
    """A new venv that sees Debian's NumPy, setuptools and wheel, with nothing from the build tree and no index."""
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PYTHONHOME", "PYTHONUSERBASE")}
    env.update(PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1", PYTHONNOUSERSITE="1")
    venv = tmp_path / "venv"
    run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], cwd=tmp_path, env=env)
    return venv, env


def check_installed(venv, env, tmp_path, addin):
    answer = json.loads(run([str(venv / "bin" / "python"), "-c", SCRIPT, json.dumps(CALLS)], cwd=tmp_path, env=env).stdout)
    assert answer["file"].startswith(str(venv)), answer["file"]
    assert answer["version"] == korva.__version__
    assert answer["bits"] == [int(addin.bits(name, states, code)) for name, states, code in CALLS]
    assert bits(answer["array"]).tolist() == addin.bits("Psat", [[200.0, 300.0, 400.0]], 7).tolist()


def test_wheel_installs_offline_into_a_fresh_venv_and_gives_the_addins_bits(wheel, tmp_path, addin):
    venv, env = fresh_venv(tmp_path)
    installed = run([str(venv / "bin" / "python"), "-m", "pip", "install", "--no-cache-dir", str(wheel)],
                    cwd=tmp_path, env=env)
    assert "Successfully installed korva" in installed.stdout, installed.stdout + installed.stderr
    check_installed(venv, env, tmp_path, addin)


def test_pip_installs_from_the_checkout_into_a_fresh_venv(tmp_path, addin):
    venv, env = fresh_venv(tmp_path)
    installed = run([str(venv / "bin" / "python"), "-m", "pip", "install", "--no-cache-dir", "--no-build-isolation",
                     str(ROOT / "python")], cwd=tmp_path, env=env)
    assert "Successfully installed korva" in installed.stdout, installed.stdout + installed.stderr
    check_installed(venv, env, tmp_path, addin)


def test_wheel_declares_numpy_and_the_charts_extra(wheel):
    import numpy

    with zipfile.ZipFile(wheel) as archive:
        name = next(n for n in archive.namelist() if n.endswith(".dist-info/METADATA"))
        metadata = archive.read(name).decode()
    requires = [line.split(": ", 1)[1] for line in metadata.splitlines() if line.startswith("Requires-Dist: ")]
    # Built against this NumPy 1.x: pip must not fetch a NumPy 2, under which the module does not import.
    major, minor = numpy.__version__.split(".")[:2]
    numpy_requirement = [re.sub(r"[\s()]", "", r) for r in requires if r.startswith("numpy")]
    assert len(numpy_requirement) == 1, requires
    assert set(numpy_requirement[0][len("numpy"):].split(",")) == {f">={major}.{minor}", f"<{int(major) + 1}"}
    assert any(r.startswith("matplotlib") and re.search(r"extra == [\"']charts[\"']", r) for r in requires), requires
    assert "Provides-Extra: charts" in metadata and "Requires-Python: >=3.11" in metadata


def test_wheel_holds_the_module_the_bit_tests_check(wheel):
    # Same sources, flags and compiler give the same file; test_addin_bits checks this tree's module.
    with zipfile.ZipFile(wheel) as archive:
        packed = archive.read(EXTENSION)
    tested = PACKAGE_PARENT / EXTENSION
    assert packed == tested.read_bytes(), (
        f"{EXTENSION} in {wheel.name} differs from {tested}: compare the compile commands in "
        f"{ROOT}/build/python-wheel-*/compile_commands.json with "
        f"{BUILD}/compile_commands.json, or rebuild {BUILD} with scripts/build-python.sh if it is older than the checkout"
    )


def last_commit_time():
    return int(run(["git", "-C", str(ROOT), "log", "-1", "--format=%ct"]).stdout)


def test_a_second_build_gives_the_same_bytes_dated_by_the_last_commit(wheel, tmp_path):
    # Another umask, which must not reach the files' modes in the wheel.
    again = build_wheel(tmp_path, preexec_fn=lambda: os.umask(0o077))
    assert again.name == wheel.name
    assert again.read_bytes() == wheel.read_bytes(), f"{again} and {wheel} differ"
    epoch = last_commit_time()
    with zipfile.ZipFile(again) as archive:
        dates = {info.filename: info.date_time for info in archive.infolist()}
    expected = time.gmtime(epoch)[:6]
    # Zip dates count in steps of 2 seconds.
    expected = expected[:5] + (expected[5] - expected[5] % 2,)
    assert all(date == expected for date in dates.values()), f"dated {dates}, expected {expected} (epoch {epoch})"
    assert EXTENSION in dates and "korva/__init__.py" in dates, sorted(dates)


def test_the_module_exports_only_its_init():
    # The C library's functions are linked into the module, not exported from it: a process that
    # also loads libkorva must get libkorva's, and the module nothing of another's.
    module = ctypes.CDLL(korva._korva.__file__)
    assert hasattr(module, "PyInit__korva")
    for name in ("korva_property", "korva_state", "korva_saturation", "korva_HofTP", "korva_version"):
        assert not hasattr(module, name), f"the module exports {name}"


def test_wheel_carries_the_types(wheel):
    # The marker that the package is typed, and the extension's stub, as in the checkout.
    with zipfile.ZipFile(wheel) as archive:
        for name in ("korva/py.typed", "korva/_korva.pyi"):
            assert archive.read(name) == (ROOT / "python" / name).read_bytes(), name
