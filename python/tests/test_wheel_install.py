"""The wheel installs into a fresh virtual environment without any network, and computes there."""
import json
import os
import subprocess
import sys

import korva
from conftest import BUILD, bits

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


def test_wheel_installs_offline_into_a_fresh_venv_and_gives_the_addins_bits(tmp_path, addin):
    wheels = sorted((BUILD / "dist").glob(f"korva-{korva.__version__}-*.whl"))
    assert len(wheels) == 1, f"expected one wheel of version {korva.__version__} in {BUILD / 'dist'}: {wheels}"
    venv = tmp_path / "venv"
    # Nothing from the build tree or the user's site may stand in for the installed package.
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PYTHONHOME", "PYTHONUSERBASE")}
    env.update(PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1", PYTHONNOUSERSITE="1")

    def run(*command):
        return subprocess.run(command, cwd=tmp_path, env=env, capture_output=True, text=True, timeout=300, check=True)

    run(sys.executable, "-m", "venv", "--system-site-packages", str(venv))
    python = venv / "bin" / "python"
    installed = run(str(python), "-m", "pip", "install", "--no-index", "--no-cache-dir", str(wheels[0]))
    assert "Successfully installed korva" in installed.stdout, installed.stdout + installed.stderr

    answer = json.loads(run(str(python), "-c", SCRIPT, json.dumps(CALLS)).stdout)
    assert answer["file"].startswith(str(venv)), answer["file"]
    assert answer["version"] == korva.__version__
    assert answer["bits"] == [int(addin.bits(name, states, code)) for name, states, code in CALLS]
    assert bits(answer["array"]).tolist() == addin.bits("Psat", [[200.0, 300.0, 400.0]], 7).tolist()
