"""The package's types as a user's type checker reads them (py.typed, the extension's stub, the annotations)."""
import importlib.util
import os
import subprocess
import sys
import textwrap

import pytest

import korva

USE = textwrap.dedent("""
    import numpy as np
    import korva

    h = korva.HofTP(25.0, 10.0, korva.DEGC_BAR_KJ)
    s = korva.state(korva.UnitSystem.DEGC_BAR_KJ, T=np.linspace(0.0, 100.0, 5), P=10.0, properties=["H", "Cp"])
    table = korva.saturation(1, T=25.0)
    korva.set_threads(2)
    threads: int = korva.get_threads()
    text: str = korva.Outcome.OK.text
    unit: str = korva.UNIT_SYMBOLS[1]["pressure"]
    name: str = korva.properties()[0].name
    critical = korva.constants(1).T_critical
    cp = korva.CpOf("PH", 10.0, 250.0, 1)
    ufunc = korva.HofTP.ufunc
    reveal_type(korva.state)
""")

MISUSE = textwrap.dedent("""
    import korva

    korva.set_threads("4")
    korva.state(1, T=1.0, P=1.0, properties=3)
    korva.why_derivative("PH", 10.0, 250.0, "DPH", units="1")
""")


@pytest.mark.skipif(importlib.util.find_spec("mypy") is None, reason="mypy is not installed (Debian: python3-mypy)")
def test_a_type_checker_reads_the_packages_types(tmp_path):
    (tmp_path / "use.py").write_text(USE)
    (tmp_path / "misuse.py").write_text(MISUSE)
    # The package as an installed one: found on the interpreter's path, typed only through py.typed.
    parent = os.path.dirname(os.path.dirname(korva.__file__))
    environment = dict(os.environ, PYTHONPATH=parent, MYPYPATH="")

    checked = subprocess.run([sys.executable, "-m", "mypy", "--no-incremental", "--cache-dir", str(tmp_path / "cache"),
                              "use.py", "misuse.py"], cwd=tmp_path, env=environment, capture_output=True, text=True,
                             timeout=300)
    report = checked.stdout + checked.stderr
    errors = [line.split(":")[:2] for line in checked.stdout.splitlines() if ": error:" in line]
    # Every use passes; each misuse is caught, where before the package was untyped ("missing library stubs or
    # py.typed marker") and everything in it Any.
    assert errors == [["misuse.py", "4"], ["misuse.py", "5"], ["misuse.py", "6"]], report
    # state's signature, not Any.
    assert 'Revealed type is "def (units:' in checked.stdout and "properties: Union[builtins.str" in checked.stdout
