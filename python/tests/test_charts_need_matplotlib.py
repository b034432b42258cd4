"""Without matplotlib, korva works and korva.charts says in one sentence what to install."""
import os
import subprocess
import sys

import korva


def run_without_matplotlib(tmp_path, *arguments):
    # A matplotlib that cannot be imported, first on the path: as on a Python without it.
    fake = tmp_path / "matplotlib"
    fake.mkdir()
    (fake / "__init__.py").write_text("raise ModuleNotFoundError(\"No module named 'matplotlib'\", name='matplotlib')\n")
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join([str(tmp_path), os.environ["PYTHONPATH"]]))
    return subprocess.run([sys.executable, *arguments], capture_output=True, text=True, env=environment,
                          cwd=tmp_path, timeout=120)


def test_the_command_line_says_what_to_install_without_a_traceback(tmp_path):
    done = run_without_matplotlib(tmp_path, "-m", "korva.charts", "ph", "--units", "1", "-o", "ph.png")
    assert done.returncode != 0 and not (tmp_path / "ph.png").exists()
    assert korva.CHARTS_NEED_MATPLOTLIB in done.stderr and "Traceback" not in done.stderr, done.stderr


def test_importing_the_charts_raises_the_sentence_and_the_rest_still_works(tmp_path):
    script = ("import korva\n"
              "print(korva.HofTP(25.0, 10.0, units=1))\n"
              "try:\n"
              "    import korva.charts\n"
              "except ModuleNotFoundError as error:\n"
              "    print(error.name, error)\n")
    done = run_without_matplotlib(tmp_path, "-c", script)
    assert done.returncode == 0, done.stderr
    number, rest = done.stdout.split("\n", 1)
    assert float(number) == korva.HofTP(25.0, 10.0, 1)
    assert rest.strip() == f"matplotlib {korva.CHARTS_NEED_MATPLOTLIB}"
